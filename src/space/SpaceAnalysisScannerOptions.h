#pragma once

#include "Clock.h"
#include "MonotonicClock.h"
#include "StandardLocations.h"
#include "TimedDirectoryOpen.h"

#include <chrono>

// How a space-analysis scan is run; the defaults are the application's.
struct SpaceAnalysisScannerOptions
{
    // The processor count, at most 8.
    static int defaultWorkerCount();

    // Throttled progress reports are at least this far apart.
    std::chrono::duration<double> progressMinimumInterval{0.1};
    // Stamps the start and end of the scan.
    Clock clock = systemClock();
    // Spaces the progress reports.
    MonotonicClock monotonicClock = continuousMonotonicClock();
    // Opens every folder the scan reads (::openat); tests hand in one that refuses.
    DirectoryOpenCall directoryOpenCall = TimedDirectoryOpen::systemCall();
    // Threads that read folders at once while the scanning thread merges what they read; with 1 the
    // scanning thread reads every folder itself.
    int workerCount = defaultWorkerCount();
    // The user's home Trash. Files at or below a Trash folder count their space but are never
    // offered as large files.
    QString homeTrashDirectory = StandardLocations::live().trashDirectory();
};
