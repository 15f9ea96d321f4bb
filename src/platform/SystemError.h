#pragma once

#include <QString>
#include <QtGlobal>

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

// An error reported by the system: its domain, its code within that domain and the system's text for
// it. Errors of the C library carry the POSIX domain and their errno value; other sources (document
// parsers, for example) name a domain of their own. Plain value, any thread.
struct SystemError
{
    QString domain;
    qint64 code = 0;
    QString description;

    static QString posixDomain();
    // The POSIX error for an errno value, described by the C library's text for it (strerror).
    static SystemError fromErrno(int errnoCode);

    // The errno value when the error is in the POSIX domain.
    std::optional<int> posixCode() const;
    // The kind of a POSIX error by the errno table; `other` for every other domain.
    SystemErrorKind kind() const;
    // Domain, code and text in one line: "POSIX error 18: Invalid cross-device link".
    QString fullDescription() const;

    bool operator==(const SystemError &) const = default;
};
