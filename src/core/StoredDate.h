#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The three forms in which dates are stored in the application's documents. All conversions are in
// UTC. Pure functions, thread-safe.
namespace StoredDate {

// Seconds since 2001-01-01T00:00:00Z, with fraction.
double toReferenceSeconds(const QDateTime &date);
QDateTime fromReferenceSeconds(double seconds);

// Seconds since 1970-01-01T00:00:00Z, with fraction.
double toUnixSeconds(const QDateTime &date);
QDateTime fromUnixSeconds(double seconds);

// ISO 8601 with whole seconds and "Z", e.g. "2026-12-14T05:07:01Z".
QString toIso8601(const QDateTime &date);
// Accepts exactly "YYYY-MM-DDTHH:MM:SS" followed by "Z" or a "+HH:MM"/"-HH:MM" offset.
std::optional<QDateTime> fromIso8601(const QString &text);

} // namespace StoredDate
