#pragma once

#include "ApplicationScanning.h"
#include "Clock.h"
#include "CodeSignatureReading.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"
#include "TimedDirectoryOpen.h"

#include <QStringList>
#include <QThreadPool>

#include <memory>

// How an ApplicationScanner walks; the defaults are the application's own.
struct ApplicationScannerOptions
{
    int maximumDiscoveryDepth = 3;
    double directoryOpenTimeout = 1.0;
    // Kept between 1 and 8.
    int measurementConcurrency = 4;
    DirectoryOpenCall directoryOpenCall = TimedDirectoryOpen::systemCall();
    std::shared_ptr<const CodeSignatureReading> signatures;
    Clock clock = systemClock();
};

// Finds the applications in the configured application folders, measures and inspects each one
// (ApplicationInspection), and returns them sorted by name with one coverage record per scope: the
// folders left out (notSelected), each folder walked (ApplicationDiscovery), then each bundle's
// measurement and inspection. Discovery runs on the scanner's worker; the bundles are then measured
// in consecutive batches of `measurementConcurrency`, each batch's bundles at once on a pool of the
// scanner's own, results taken as they finish; the next batch starts when the last one has ended.
// Only reads. A serialised worker: one scan at a time; callers await the future. Cancelling the
// token stops the work at the next root, entry or batch; the report still comes, with the scopes
// left undone marked cancelled.
class ApplicationScanner final : public ApplicationScanning
{
public:
    using Options = ApplicationScannerOptions;

    // The system and the user's Applications folder, none left out.
    explicit ApplicationScanner(const StandardLocations &locations = StandardLocations::live(),
                                Options options = {});
    // The given folders, walked in this order (a folder listed twice is walked twice); of
    // `notSelectedRoots` only those that are not also application roots are kept.
    ApplicationScanner(QStringList applicationRoots, QStringList notSelectedRoots, Options options = {});
    ~ApplicationScanner() override;

    QFuture<ApplicationScanReport> scan(CancellationToken cancellation,
                                        ApplicationScanProgressHandler progress) override;

    QStringList applicationRoots() const { return m_applicationRoots; }
    QStringList notSelectedRoots() const { return m_notSelectedRoots; }
    int measurementConcurrency() const { return m_options.measurementConcurrency; }

private:
    ApplicationScanReport run(const CancellationToken &cancellation,
                              const ApplicationScanProgressHandler &progress);

    QStringList m_applicationRoots;
    QStringList m_notSelectedRoots;
    Options m_options;
    QThreadPool m_measurementPool;
    SerialExecutor m_executor;
};
