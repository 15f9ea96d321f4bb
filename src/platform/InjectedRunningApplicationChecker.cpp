/*
 * Keeps a mutex-guarded set of bundle identifiers and answers by membership alone.
 */
#include "InjectedRunningApplicationChecker.h"

bool InjectedRunningApplicationChecker::isRunning(int, const QString &, const QString &bundleIdentifier) const
{
    const QMutexLocker locker(&m_lock);
    return m_running.contains(bundleIdentifier);
}

void InjectedRunningApplicationChecker::setRunning(const QString &bundleIdentifier, bool running)
{
    const QMutexLocker locker(&m_lock);
    // A set holds no duplicates, so one unmarking undoes repeated markings.
    if (running)
        m_running.insert(bundleIdentifier);
    else
        m_running.remove(bundleIdentifier);
}
