#pragma once

#include "ApplicationScanProgress.h"
#include "ApplicationScanReport.h"
#include "CancellationToken.h"

#include <QFuture>

#include <functional>

// Receives the scan's progress on the scanner's thread; the scan waits until it returns, so a
// handler that hops to the UI thread keeps the values in order.
using ApplicationScanProgressHandler = std::function<void(const ApplicationScanProgress &)>;

// The application scan as the uninstaller's model holds it: finds, measures and inspects the
// installed applications and returns one report. Cancelling the token stops the work early; the
// report still comes, with the scopes left undone marked cancelled.
class ApplicationScanning
{
public:
    virtual ~ApplicationScanning() = default;

    virtual QFuture<ApplicationScanReport> scan(CancellationToken cancellation,
                                                ApplicationScanProgressHandler progress) = 0;
};
