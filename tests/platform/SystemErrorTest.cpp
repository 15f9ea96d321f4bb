#include "SystemError.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

TEST(SystemError, OneTableMapsErrnoToTheKindsTheApplicationTellsApart)
{
    const struct
    {
        int code;
        SystemErrorKind kind;
    } table[]{
        {EPERM, SystemErrorKind::permission},
        {EACCES, SystemErrorKind::permission},
        {EROFS, SystemErrorKind::permission},
        {ENOENT, SystemErrorKind::notFound},
        {ETIMEDOUT, SystemErrorKind::timedOut},
        {EIO, SystemErrorKind::other},
        {ENOTDIR, SystemErrorKind::other},
        {ELOOP, SystemErrorKind::other},
        {0, SystemErrorKind::other},
    };
    for (const auto &row : table) {
        EXPECT_EQ(systemErrorKind(row.code), row.kind) << row.code;
        EXPECT_EQ(SystemError::fromErrno(row.code).kind(), row.kind) << row.code;
    }
}

TEST(SystemError, PosixErrorsCarryTheirNumberAndTheCLibraryText)
{
    const SystemError error = SystemError::fromErrno(EACCES);
    EXPECT_EQ(error.domain, SystemError::posixDomain());
    EXPECT_EQ(error.code, EACCES);
    EXPECT_EQ(error.description, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(error.posixCode(), EACCES);

    // The same number in another domain is not an errno value.
    const SystemError parseError{QStringLiteral("PropertyList"), EACCES, QStringLiteral("bad document")};
    EXPECT_FALSE(parseError.posixCode());
    EXPECT_EQ(parseError.kind(), SystemErrorKind::other);
    EXPECT_FALSE((SystemError{SystemError::posixDomain(), qint64(1) << 40, QString()}.posixCode()));
}
