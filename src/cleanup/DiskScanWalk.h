#pragma once

#include "CancellationToken.h"
#include "CleanupFileCandidate.h"
#include "ScanLocation.h"
#include "ScanObservation.h"
#include "TimedDirectoryOpen.h"
#include "TrashFolderRule.h"

#include <QList>
#include <QtGlobal>

#include <chrono>
#include <functional>

// The running state of one location's walk.
struct ScanAccumulator
{
    explicit ScanAccumulator(ScanObservation observation) : observation(std::move(observation)) {}

    // Regular files seen in this location, and the ones among them that became candidates.
    qint64 inspectedFileCount = 0;
    qint64 candidateFileCount = 0;
    qint64 candidateBytes = 0;
    // The candidates, in the order the walk met them. A list of relocatable values grows in place
    // (a large one is remapped, never copied), so a long walk does not hold two copies at once.
    QList<CleanupFileCandidate> found;
    ScanObservation observation;
};

// The walk below one location's open root directory, for DiskScanner only. Depth first and
// iterative (one open directory stream per level, no recursion, so no depth limit and no stack to
// exhaust); each directory's entries are read when the walk enters it, and the timed opens of its
// next few folders start before the walk reaches them. Every lookup is relative to the open
// directory and never follows a link; names stay bytes until a candidate or an issue needs them as
// text, and a name that is not valid UTF-8 never becomes a candidate: it is recorded as a skipped
// entry. A Trash folder (TrashFolderRule) is not entered and is recorded as a policy skip. Runs on
// the scanner's thread.
class DiskScanWalk
{
public:
    struct Settings
    {
        const ScanLocation &location;
        // What the location's candidates share; every candidate of the walk points at it.
        const QSharedDataPointer<CleanupCandidateLocation> &candidateLocation;
        std::chrono::duration<double> directoryOpenTimeout;
        const DirectoryOpenCall &directoryOpenCall;
        // Every this many inspected files `batchReached` is called (never with 0).
        qint64 progressBatchSize;
        const CancellationToken &cancellation;
        std::function<void(const ScanAccumulator &)> batchReached;
        // Trash folders are never entered: their entries are the Trash's, not the location's.
        const TrashFolderRule &trashFolders;
    };

    // The directory-name extensions at which the walk stops descending.
    static const QSet<QString> &packageExtensions();

    // Walks the directory open on `rootDescriptor` (whose path is the location's root) and closes
    // it. Returns false when the walk stopped for a cancellation; every stream it opened is closed
    // either way, and what it found so far stays in `accumulator`.
    static bool walk(int rootDescriptor, const Settings &settings, ScanAccumulator &accumulator);

    // The candidates a walk found, largest allocated size first; equal sizes keep the order in which
    // the walk met them. Put in order where they are, without a second list.
    static QList<CleanupFileCandidate> candidatesLargestFirst(QList<CleanupFileCandidate> found);
};
