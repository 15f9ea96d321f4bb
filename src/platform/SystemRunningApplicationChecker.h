#pragma once

#include "RunningApplicationChecking.h"

// An application counts as running when some process was started from an executable inside its
// bundle folder: each /proc/<pid>/exe is compared with the folder's real location (links resolved,
// taken from the folder's handle). Processes of other users that cannot be inspected are not seen.
// No state; any thread.
class SystemRunningApplicationChecker final : public RunningApplicationChecking
{
public:
    bool isRunning(int bundleDirectory, const QString &bundlePath,
                   const QString &bundleIdentifier) const override;
};
