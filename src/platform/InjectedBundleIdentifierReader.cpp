/*
 * Looks identifiers up by bundle path in a mutex-guarded table; the directory argument is ignored.
 */
#include "InjectedBundleIdentifierReader.h"

std::optional<QString> InjectedBundleIdentifierReader::bundleIdentifier(int, const QString &bundlePath) const
{
    const QMutexLocker locker(&m_lock);
    const auto found = m_identifiers.constFind(bundlePath);
    if (found == m_identifiers.cend())
        return std::nullopt;
    // The string is copied out before the lock is released.
    return *found;
}

void InjectedBundleIdentifierReader::setIdentifier(const QString &bundlePath, const QString &identifier)
{
    const QMutexLocker locker(&m_lock);
    m_identifiers.insert(bundlePath, identifier);
}
