#pragma once

#include "Clock.h"
#include "DiskScanning.h"
#include "MonotonicClock.h"
#include "ScanLocation.h"
#include "SerialExecutor.h"
#include "TimedDirectoryOpen.h"

#include <QList>

#include <chrono>
#include <functional>
#include <optional>

class StandardLocations;
struct ScanAccumulator;

// How a DiskScanner is built; the defaults are the application's.
struct DiskScannerOptions
{
    // A reading of a clock that keeps counting while the machine sleeps; progress is throttled
    // with it.
    using MonotonicClock = ::MonotonicClock;
    // CLOCK_BOOTTIME.
    static MonotonicClock continuousClock() { return continuousMonotonicClock(); }

    // Progress is considered every this many inspected files of a location; 0 turns in-walk
    // progress off.
    qint64 progressBatchSize = 200;
    // Allowed for each directory open.
    std::chrono::duration<double> directoryOpenTimeout{1.0};
    // Stamps the scan run, the locations' start and finish and the report.
    Clock clock = systemClock();
    MonotonicClock monotonicClock = continuousClock();
    DirectoryOpenCall directoryOpenCall = TimedDirectoryOpen::systemCall();
    // The user's home Trash, never entered (nor is a volume's Trash folder); empty for the one of
    // the locations the scanner is built for, or the live one.
    QString homeTrashDirectory;
};

// Finds the cleanable files of the cleanup screen. Walks each location with descriptor-relative
// calls that never follow links, turns every matching regular file into a candidate carrying its
// identity, records how completely each location was covered, reports throttled progress and
// returns one report. Only reads: nothing is changed, moved or deleted. Trash folders (the home
// Trash, a volume's ".Trash" or ".Trash-<uid>") are never entered. Problems inside a location
// (missing roots, permission errors, directory opens that time out, odd entries) become coverage
// issues and statuses; nothing ends the scan early but a cancellation.
//
// Owned by the cleanup screen's model. A serialised object: scans run one at a time on its own
// worker; the destructor waits for a running scan, so owners cancel it first.
class DiskScanner final : public DiskScanning
{
public:
    using MonotonicClock = DiskScannerOptions::MonotonicClock;
    using Options = DiskScannerOptions;

    // In-walk progress reports are at least this far apart.
    static constexpr std::chrono::milliseconds minimumProgressInterval{100};
    // Issues kept in each location's coverage sample.
    static constexpr int issueLimit = 20;

    // The four fixed cleanup locations of ScanLocation::defaultLocations.
    explicit DiskScanner(const StandardLocations &locations, Options options = {});
    // Any locations, walked in this order.
    explicit DiskScanner(QList<ScanLocation> locations, Options options = {});
    ~DiskScanner() override;

    const QList<ScanLocation> &locations() const { return m_locations; }

    // Reports (location name, locations done, total, inspected files, candidate bytes) at the start
    // of every location, at most once per progressBatchSize inspected files and 0.1 s inside a walk,
    // and ("扫描完成", n, n, …) at the end. The report holds one result per location, in order.
    QFuture<CleanupScanReport> scan(CancellationToken cancellation,
                                    CleanupScanProgressHandler progress) override;

private:
    struct LocationOutcome;

    CleanupScanReport run(const CancellationToken &cancellation, const CleanupScanProgressHandler &progress);
    // `locationStart` is the record reported as the location began; in-walk reports add the
    // location's own counts to it.
    LocationOutcome scanLocation(const ScanLocation &location, const ScanContext &context,
                                 const CleanupScanProgress &locationStart,
                                 const CancellationToken &cancellation,
                                 const CleanupScanProgressHandler &progress);
    ScanScope scopeOf(const ScanLocation &location) const;
    void reportBatch(const CleanupScanProgress &locationStart, const ScanAccumulator &accumulator,
                     const CleanupScanProgressHandler &progress);

    QList<ScanLocation> m_locations;
    Options m_options;
    // When the last in-walk progress report of the current scan was made.
    std::optional<std::chrono::nanoseconds> m_lastProgressReportAt;
    // Last, so that it is destroyed first and waits for a running scan while the rest still exists.
    SerialExecutor m_executor;
};
