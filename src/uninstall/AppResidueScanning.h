#pragma once

#include "CancellationToken.h"
#include "InstalledApplication.h"
#include "ResidueScanReport.h"

#include <QFuture>

// The residue scan of one application as the uninstaller's model and the recheck hold it: looks at
// the fixed leftover places named by the application's bundle identifier. Never fails: problems
// become coverage issues. Cancelling the token stops it at the next place or entry.
class AppResidueScanning
{
public:
    virtual ~AppResidueScanning() = default;

    virtual QFuture<ResidueScanReport> scan(InstalledApplication application,
                                            CancellationToken cancellation) = 0;
};
