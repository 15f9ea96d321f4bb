#pragma once

#include <QFileDevice>
#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

class QDBusError;

// Turns a failure reported by the system into the Chinese clause the user is shown: an errno value,
// a D-Bus error, a Qt network error or a failed file device (QFile, QSaveFile). Each clause states
// what went wrong in plain words, without a closing full stop, so that a caller can place it after
// its own "…失败：" and go on. A value the tables do not know gives a generic clause that carries its
// number (or, for D-Bus, its error name). The system's own English text is never part of a clause:
// callers log it in their area's category. Pure functions, any thread.
namespace SystemErrorText {

QString forErrno(int errnoCode);

// By the D-Bus error name ("org.freedesktop.DBus.Error.ServiceUnknown", …).
QString forDBusErrorName(const QString &name);
// A connection that never reached the bus has no valid error: it reads as "no bus".
QString forDBusError(const QDBusError &error);

QString forNetworkError(QNetworkReply::NetworkError error);

// A failure of the archive library by its archive_errno(): an errno value it passes on gets that
// errno's clause; its format errors (EILSEQ) and its own refusals (damaged data, unsafe entry names)
// get clauses of their own.
QString forArchiveErrno(int archiveErrno);

// The clause for an exception that carries a system error (std::system_error and std::filesystem
// errors in the generic or system category, std::bad_alloc); nothing for any other exception,
// whose text is the library's and not for the screen: the caller says in its own words that the
// work stopped unexpectedly.
std::optional<QString> forException(const std::exception &error);

// The errno behind a file device's error where its text is the system's text for one (Qt's file
// engines report qt_error_string(errno)); otherwise a clause for the kind of file error.
QString forFileDevice(const QFileDevice &file);
// The errno value whose system text `text` is, when there is one among the values the application
// describes; 0 otherwise.
int errnoForSystemText(const QString &text);

} // namespace SystemErrorText
