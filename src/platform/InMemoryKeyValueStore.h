/*
 * Keeps the settings in one map that can be preloaded and inspected whole, next to a count of
 * writes.
 */
#pragma once

#include "KeyValueStore.h"

#include <QVariantMap>

// User defaults held in memory, for tests and previews.
class InMemoryKeyValueStore final : public KeyValueStore
{
public:
    // Preloaded values do not count as writes.
    explicit InMemoryKeyValueStore(QVariantMap values = {}) : m_values(std::move(values)) {}

    std::optional<QVariant> object(const QString &key) const override;
    void set(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

    // The reference shows later writes too.
    const QVariantMap &values() const { return m_values; }
    int writeCount() const { return m_writeCount; }

private:
    QVariantMap m_values;
    int m_writeCount = 0;
};
