/*
 * Builds error values from errno codes and from file devices, and reads them back for callers and
 * the log. The domain string decides how a code is understood: kind() goes through posixCode(),
 * which answers only for the POSIX domain. A file-device error therefore has kind `other` even
 * when its description was derived from an errno.
 */
#include "SystemError.h"

#include "SystemErrorText.h"

#include <QFileDevice>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <limits>

SystemErrorKind systemErrorKind(int errnoCode)
{
    switch (errnoCode) {
    case EPERM:
    case EACCES:
    case EROFS:
        return SystemErrorKind::permission;
    case ENOENT:
        return SystemErrorKind::notFound;
    case ETIMEDOUT:
        return SystemErrorKind::timedOut;
    default:
        return SystemErrorKind::other;
    }
}

QString SystemError::posixDomain()
{
    return QStringLiteral("POSIX");
}

SystemError SystemError::fromErrno(int errnoCode)
{
    // The GNU strerror_r returns the text it chose, in its buffer or a static one; it is thread-safe
    // where strerror is not.
    char buffer[256];
    const char *text = strerror_r(errnoCode, buffer, sizeof buffer);
    return {posixDomain(), errnoCode, SystemErrorText::forErrno(errnoCode), QString::fromLocal8Bit(text)};
}

QString SystemError::fileDeviceDomain()
{
    return QStringLiteral("QFileDevice");
}

SystemError SystemError::fromFileDevice(const QFileDevice &file)
{
    return {fileDeviceDomain(), qint64(file.error()), SystemErrorText::forFileDevice(file), file.errorString()};
}

std::optional<int> SystemError::posixCode() const
{
    // The range test comes before the narrowing cast; without it a 64-bit code such as 4294967298
    // would wrap to 2, which is ENOENT.
    if (domain != posixDomain() || code < std::numeric_limits<int>::min() ||
        code > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(code);
}

SystemErrorKind SystemError::kind() const
{
    const std::optional<int> errnoCode = posixCode();
    return errnoCode ? systemErrorKind(*errnoCode) : SystemErrorKind::other;
}

QString SystemError::fullDescription() const
{
    // One arg() call fills the three markers in a single pass, so a "%2" inside the system text
    // stays as it is.
    return QStringLiteral("%1 error %2: %3")
        .arg(domain, QString::number(code), systemText.isEmpty() ? description : systemText);
}

const SystemError &SystemError::loggedTo(const QLoggingCategory &category, const char *what) const
{
    if (category.isInfoEnabled())
        QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO, category.categoryName())
            .info("%s: %s", what, qUtf8Printable(fullDescription()));
    // The reference is to this object, so one obtained from a temporary must not outlive the full
    // expression.
    return *this;
}
