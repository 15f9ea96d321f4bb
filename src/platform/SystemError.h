#pragma once

#include <QString>
#include <QtGlobal>

class QFileDevice;
class QLoggingCategory;

#include <optional>

// The kinds of system failure that the application tells apart. One table maps errno values to them
// (see systemErrorKind); every area asks it instead of comparing numbers of its own.
enum class SystemErrorKind
{
    permission,
    notFound,
    timedOut,
    other
};

// EPERM, EACCES and EROFS are `permission`; ENOENT is `notFound`; ETIMEDOUT is `timedOut`; every other
// value is `other`.
SystemErrorKind systemErrorKind(int errnoCode);

// An error reported by the system: its domain, its code within that domain, the Chinese clause the
// user is shown for it and the system's own text for the log. Errors of the C library carry the POSIX
// domain and their errno value; other sources (document parsers, for example) name a domain of their
// own. Plain value, any thread.
struct SystemError
{
    QString domain;
    qint64 code = 0;
    // Shown on screen and kept in records (SystemErrorText's clause, or a sentence of the source).
    QString description;
    // The system's or library's own text (strerror, errorString()); only for the log.
    QString systemText = {};

    static QString posixDomain();
    static QString fileDeviceDomain();
    // The POSIX error for an errno value: SystemErrorText's clause, and the C library's text for it.
    static SystemError fromErrno(int errnoCode);
    // The failure a file device (QFile, QSaveFile) reports, in the file-device domain with its
    // QFileDevice::FileError as code.
    static SystemError fromFileDevice(const QFileDevice &file);

    // The errno value when the error is in the POSIX domain.
    std::optional<int> posixCode() const;
    // The kind of a POSIX error by the errno table; `other` for every other domain.
    SystemErrorKind kind() const;
    // Domain, code and the system's text in one line, for the log: "POSIX error 18: Invalid
    // cross-device link". Errors without a system text give their description.
    QString fullDescription() const;
    // Writes `what` and fullDescription() to `category` as an information message, so that the
    // system's text the screen leaves out is in the log; returns the error unchanged.
    const SystemError &loggedTo(const QLoggingCategory &category, const char *what) const;

    bool operator==(const SystemError &) const = default;
};
