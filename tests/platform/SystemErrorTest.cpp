/*
 * Covers how an error value is built from an errno or a failed file device, sorted into a kind and
 * written to a log. The domain decides how the code is read: only a code in the POSIX domain
 * counts as an errno. The description holds the Chinese clause for the screen, while the system's
 * own text is kept apart for the log.
 */
#include "LogCapture.h"
#include "SystemError.h"
#include "SystemErrorText.h"

#include <QFile>
#include <QLoggingCategory>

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
    // Checks the free function and the error object side by side, so the two cannot drift apart.
    // Codes outside the permission, not-found and timeout rows, 0 among them, fall to other.
    for (const auto &row : table) {
        EXPECT_EQ(systemErrorKind(row.code), row.kind) << row.code;
        EXPECT_EQ(SystemError::fromErrno(row.code).kind(), row.kind) << row.code;
    }
}

TEST(SystemError, PosixErrorsShowTheChineseClauseAndKeepTheCLibraryTextForTheLog)
{
    const SystemError error = SystemError::fromErrno(EACCES);
    EXPECT_EQ(error.domain, SystemError::posixDomain());
    EXPECT_EQ(error.code, EACCES);
    EXPECT_EQ(error.description, SystemErrorText::forErrno(EACCES));
    EXPECT_EQ(error.systemText, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(error.fullDescription(), u"POSIX error %1: %2"_qs.arg(QString::number(EACCES), error.systemText));
    EXPECT_EQ(error.posixCode(), EACCES);

    // The same number in another domain is not an errno value.
    const SystemError parseError{QStringLiteral("PropertyList"), EACCES, QStringLiteral("bad document")};
    // EACCES in the POSIX domain would mean permission; under "PropertyList" the same number gives
    // no errno and the kind other.
    EXPECT_FALSE(parseError.posixCode());
    EXPECT_EQ(parseError.kind(), SystemErrorKind::other);
    // 2^40 does not fit a 32-bit int, and its low 32 bits are all zero. It must give no errno
    // rather than a truncated 0.
    EXPECT_FALSE((SystemError{SystemError::posixDomain(), qint64(1) << 40, QString()}.posixCode()));
}

Q_LOGGING_CATEGORY(lcSystemErrorTest, "mirelune.test.errors")

TEST(SystemError, TheSystemTextTheScreenLeavesOutGoesToTheGivenLogCategory)
{
    // Has to exist before the error is logged, or the message would not be captured.
    LogCapture log("mirelune.test.errors");
    const SystemError error = SystemError::fromErrno(EXDEV);
    const SystemError &logged = error.loggedTo(lcSystemErrorTest(), "Moving failed");

    // Compares addresses: logging hands back the very same object, so a caller can log an error
    // and go on using it in one expression.
    EXPECT_EQ(&logged, &error);
    EXPECT_EQ(log.messages(),
              QStringList{u"Moving failed: POSIX error %1: %2"_qs.arg(QString::number(EXDEV),
                                                                      QString::fromLocal8Bit(std::strerror(EXDEV)))});
}

TEST(SystemError, AFileDeviceFailureKeepsItsKindAsCodeAndItsTextForTheLog)
{
    QFile missing(u"/nonexistent-folder/plan.txt"_qs);
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    const SystemError error = SystemError::fromFileDevice(missing);
    EXPECT_EQ(error.domain, SystemError::fileDeviceDomain());
    EXPECT_EQ(error.code, qint64(QFileDevice::OpenError));
    EXPECT_EQ(error.description, SystemErrorText::forErrno(ENOENT));
    EXPECT_EQ(error.systemText, missing.errorString());
    // The description matches the ENOENT clause, yet the code is Qt's OpenError in the file device
    // domain, so it must not pass for an errno.
    EXPECT_FALSE(error.posixCode());
}
