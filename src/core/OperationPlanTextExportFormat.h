#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// How values are written into an exported plan. Pure functions, thread-safe.
namespace OperationPlanTextExportFormat {

// Keeps a free-text value on one line and tells it apart from text that merely looks escaped: a
// backslash becomes "\\", carriage return "\r", line feed "\n", tab "\t"; every other C0 control
// character, DEL, U+0085, U+2028 and U+2029 becomes "\u{XXXX}" (four upper-case hexadecimal digits).
// A file name holding one of them can then never start a line of its own, such as a forged safety
// statement. Every other character is written unchanged.
QString escaped(const QString &value);

// The instant in UTC as "YYYY-MM-DDTHH:MM:SSZ", fractions of a second dropped; "无" for an invalid
// date, which names no instant.
QString timestamp(const QDateTime &date);

// A modification time to the nanosecond: `seconds` after 1970-01-01 00:00:00 UTC written as above,
// then "." and the nine digits of `nanoseconds` before the "Z".
QString identityTimestamp(qint64 seconds, qint64 nanoseconds);

// The instant in UTC as "YYYYMMDD-HHMMSS"; empty for an invalid date.
QString compactTimestamp(const QDateTime &date);

// The word written where a value is absent.
QString absent();

} // namespace OperationPlanTextExportFormat
