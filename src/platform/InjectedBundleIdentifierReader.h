#pragma once

#include "BundleIdentifierReading.h"

#include <QHash>
#include <QMutex>

// A BundleIdentifierReading for tests: answers from a table of bundle paths; a path without an entry
// has no identifier. Thread-safe.
class InjectedBundleIdentifierReader final : public BundleIdentifierReading
{
public:
    std::optional<QString> bundleIdentifier(int bundleDirectory, const QString &bundlePath) const override;

    void setIdentifier(const QString &bundlePath, const QString &identifier);

private:
    mutable QMutex m_lock;
    QHash<QString, QString> m_identifiers;
};
