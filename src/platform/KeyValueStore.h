#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The user defaults: a flat store of small typed values under dotted keys.
// Values keep their types (Boolean, integer, floating point, string, string list).
// Confined to the UI thread. Implementations: FileKeyValueStore (live), InMemoryKeyValueStore.
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    // The stored value, or nothing when the key is absent.
    virtual std::optional<QVariant> object(const QString &key) const = 0;
    // Stores the value and makes it durable before returning.
    virtual void set(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;

    bool contains(const QString &key) const { return object(key).has_value(); }

    // The stored value read as a Boolean the way the defaults system reads one: numbers are true when
    // non-zero, strings when they start with Y, y, T, t or a digit 1-9 (after blanks, a sign and
    // zeros); absent keys and every other kind of value read false.
    bool boolValue(const QString &key) const;
    // The value when it is a string.
    std::optional<QString> stringValue(const QString &key) const;
    // The value when it is a number holding a whole value in range (Booleans and strings are not numbers).
    std::optional<qint64> integerValue(const QString &key) const;
    // The value when it is a list whose every element is a string.
    std::optional<QStringList> stringListValue(const QString &key) const;
};
