#pragma once

#include "CancellationToken.h"
#include "CleanupScanProgress.h"
#include "CleanupScanReport.h"

#include <QFuture>

#include <functional>

// Receives the scan's progress records on the scanner's thread; the scan waits until it returns, so
// a handler that hops to the UI thread keeps the records in order.
using CleanupScanProgressHandler = std::function<void(const CleanupScanProgress &)>;

// The cleanup scan as the cleanup screen's model holds it: walks the cleanup locations, reports
// progress and returns one report. Cancelling the token stops the walk at the next location or
// directory entry; the report still has one result per location (the caller knows from its own token
// that the run was cancelled).
class DiskScanning
{
public:
    virtual ~DiskScanning() = default;

    virtual QFuture<CleanupScanReport> scan(CancellationToken cancellation,
                                            CleanupScanProgressHandler progress) = 0;
};
