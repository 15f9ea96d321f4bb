#pragma once

#include "AppAssociationReport.h"
#include "CancellationToken.h"
#include "InstalledApplication.h"

#include <QFuture>

// The background-item scan of one application as the uninstaller's model and the recheck hold it.
// With analysis disabled it only reports that; never fails: problems become coverage issues.
class AppAssociationScanning
{
public:
    virtual ~AppAssociationScanning() = default;

    virtual QFuture<AppAssociationReport> scan(InstalledApplication application, bool enabled,
                                               CancellationToken cancellation) = 0;
};
