#pragma once

#include "RunningApplicationChecking.h"

#include <QMutex>
#include <QSet>

// A RunningApplicationChecking for tests: an application runs when its bundle identifier has been
// marked running. Thread-safe.
class InjectedRunningApplicationChecker final : public RunningApplicationChecking
{
public:
    bool isRunning(int bundleDirectory, const QString &bundlePath,
                   const QString &bundleIdentifier) const override;

    void setRunning(const QString &bundleIdentifier, bool running);

private:
    mutable QMutex m_lock;
    QSet<QString> m_running;
};
