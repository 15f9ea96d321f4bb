#pragma once

#include "AppResidueScanning.h"
#include "Clock.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"
#include "TimedDirectoryOpen.h"

#include <functional>
#include <sys/stat.h>

// How an AppResidueScanner looks; the defaults are the application's own.
struct AppResidueScannerOptions
{
    // Seconds one folder open may take, for the leftover folder and every folder below it.
    double directoryOpenTimeout = 1.0;
    DirectoryOpenCall directoryOpenCall = TimedDirectoryOpen::systemCall();
    // The status of one place without following a link, shaped like lstat; tests run it as an
    // ordinary user.
    std::function<int(const char *path, struct stat *status)> placeStatusCall = ::lstat;
    Clock clock = systemClock();
};

// Looks at the nine exact places below ~/Library where an application leaves data, named by its
// bundle identifier (ResidueSpecification), and offers what it finds there: a regular file, or a
// folder measured with TreeMeasurement. Never searches, never matches patterns, never follows a link:
// a link or a special file at a place is recorded as skipped. An application without a safe
// identifier is reported with one skipped record and nothing is read. Candidates come largest first,
// equal sizes in place order. Only reads. A serialised worker: one scan at a time; callers await the
// future. Cancelling the token stops at the next place or measured entry; every place still gets its
// record.
class AppResidueScanner final : public AppResidueScanning
{
public:
    using Options = AppResidueScannerOptions;

    explicit AppResidueScanner(const StandardLocations &locations = StandardLocations::live(),
                               Options options = {});
    ~AppResidueScanner() override;

    QFuture<ResidueScanReport> scan(InstalledApplication application, CancellationToken cancellation) override;

private:
    ResidueScanReport run(const InstalledApplication &application, const CancellationToken &cancellation) const;

    StandardLocations m_locations;
    Options m_options;
    SerialExecutor m_executor;
};
