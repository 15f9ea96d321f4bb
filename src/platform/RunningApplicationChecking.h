#pragma once

#include <QString>

// Tells whether an application is running, for the last re-check before an uninstall moves its
// bundle. Implementations are thread-safe.
class RunningApplicationChecking
{
public:
    virtual ~RunningApplicationChecking() = default;

    // True when the application whose bundle folder is open as `bundleDirectory` (named by
    // `bundlePath`, identified by `bundleIdentifier`) has a running process.
    virtual bool isRunning(int bundleDirectory, const QString &bundlePath,
                           const QString &bundleIdentifier) const = 0;
};
