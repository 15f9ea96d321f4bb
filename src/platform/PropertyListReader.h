#pragma once

#include "PropertyListLimits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include <cstdint>
#include <expected>
#include <optional>

// Reads an XML or binary property list into Qt values (dictionaries become QVariantMap, arrays and
// sets QVariantList, integers qlonglong or, past 2^63 - 1, qulonglong, reals double, dates QDateTime in
// UTC, data QByteArray, UIDs an invalid QVariant). Every list read from outside comes through here.
// Returns nothing when the bytes are not a property list this reader reads, or one past the standard
// limits (see PropertyListLimits), or one whose strings or keys hold a NUL character. `listBytes` is
// the caller's size cap, the largest list it reads: a binary list's values may take what an XML
// list that large may take. Reading is linear in the list's bytes whatever they hold. Pure; any
// thread.
std::optional<QVariant> readPropertyList(const QByteArray &bytes,
                                         std::int64_t listBytes = PropertyListLimits::standardListBytes);

// The same, within `limits`, saying why a list was not read.
std::expected<QVariant, PropertyListRefusal> readPropertyListWithin(QByteArrayView bytes,
                                                                    const PropertyListLimits &limits);

// How many lists this process has read whole so far. Tests read it around a read or a scan to show
// that a list was refused. Any thread.
std::uint64_t propertyListsParsed();
