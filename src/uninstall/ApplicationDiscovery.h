#pragma once

#include "CancellationToken.h"
#include "DiscoveredApplication.h"
#include "ScanObservation.h"
#include "TimedDirectoryOpen.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>

// The discovery walk below one application folder: every folder whose extension is "app" (any letter
// case) is a bundle and is not entered; other folders are entered down to the depth limit (the root
// is depth 0) and a folder found at the limit is recorded instead; hidden entries are skipped
// silently; a link is recorded and never followed; other files are ignored. A folder whose name is
// not valid UTF-8 is recorded as a skipped entry and neither becomes an application nor is entered.
// Iterative and depth first, in the order the file system lists each folder; every folder is opened
// by name relative to its parent with the timed open. Stateless; runs on the calling thread.
namespace ApplicationDiscovery {

struct Settings
{
    int maximumDepth = 3;
    std::chrono::duration<double> directoryOpenTimeout{1.0};
    DirectoryOpenCall directoryOpenCall = TimedDirectoryOpen::systemCall();
    CancellationToken cancellation;
    // Called with each bundle whose number in `discovered` is a multiple of 10.
    std::function<void(const DiscoveredApplication &, qsizetype discoveredCount)> tenthDiscovered;
};

// Walks the folder open on `rootDescriptor` (whose path, `rootPath`, is the scope's root), takes the
// descriptor over and closes it, appends to `discovered` and records on `observation`. Returns
// false when it stopped for a cancellation (checked before each entry); every folder it opened is
// closed either way.
bool walk(int rootDescriptor, const QString &rootPath, QList<DiscoveredApplication> &discovered,
          ScanObservation &observation, const Settings &settings);

} // namespace ApplicationDiscovery
