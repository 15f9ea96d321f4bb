#pragma once

#include "CancellationToken.h"
#include "FolderTreeTally.h"
#include "ScanObservation.h"
#include "TimedDirectoryOpen.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>

// The allocated size of one folder's tree, as the uninstaller measures an application bundle or a
// leftover folder: the sum over the regular files below it (AllocatedSize; every hard link counted
// again), walked through directory handles without following any link, with no depth limit and
// into nested bundles alike. Each folder is opened by name relative to its parent with the timed
// open; every entry is examined relative to its folder. The walk is iterative and depth first, in
// the order the file system lists each folder, holding one open folder per level, so a very deep
// tree can exhaust descriptors (recorded like any failed open) but never the stack. Links and
// other entries that are neither files nor folders are recorded as skipped and add nothing.
// Stateless; runs on the calling thread.
namespace TreeMeasurement {

struct Settings
{
    std::chrono::duration<double> directoryOpenTimeout{1.0};
    DirectoryOpenCall directoryOpenCall = TimedDirectoryOpen::systemCall();
    // Checked before each entry: a cancelled walk stops there and keeps the sum so far.
    CancellationToken cancellation;
};

// Measures the folder at the absolute `path`, recording on `observation`, whose scope's root path
// is `path`: begins it, opens the folder (a failure there closes the observation as notFound or
// inaccessible and gives 0), walks, and finishes it: `cancelled` when the walk was stopped, else
// `partial` after any completeness-affecting issue, else `completed`.
qint64 measure(const QString &path, ScanObservation &observation, const Settings &settings);

// The same measurement of the folder `name` of the open folder `parentDirectory` (AT_FDCWD with an
// absolute name for a path), known to the user as `path`, with everything it counted. The folder
// itself is opened with the timed open and never through a link.
FolderTreeTally tally(int parentDirectory, const QByteArray &name, const QString &path,
                      ScanObservation &observation, const Settings &settings);

// The sentence of a skipped link or special file.
QString unsupportedEntryMessage();

} // namespace TreeMeasurement
