/*
 * Serves lookups from a map and counts each set() and remove(), so that writes can be checked.
 */
#include "InMemoryKeyValueStore.h"

std::optional<QVariant> InMemoryKeyValueStore::object(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void InMemoryKeyValueStore::set(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
    ++m_writeCount;
}

void InMemoryKeyValueStore::remove(const QString &key)
{
    m_values.remove(key);
    // Counted even when the key was absent.
    ++m_writeCount;
}
