#pragma once

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <optional>

// Reads an XML or binary property list into Qt values (dictionaries become QVariantMap, arrays
// QVariantList, integers qlonglong or qulonglong, dates QDateTime, data QByteArray). The one place
// that hands property-list bytes to the parser: every list read from outside comes through here.
// Returns nothing when the bytes are not a property list, or are one the parser must not be given
// (see PropertyListGuard: too deep, too large once shared objects are expanded, a NUL character in
// a string or key). Pure; any thread.
std::optional<QVariant> readPropertyList(const QByteArray &bytes);

// How many lists this process has handed to the parser so far. Tests read it around a read or a
// scan to show that the guard refused a list before the parser saw it. Any thread.
std::uint64_t propertyListsParsed();
