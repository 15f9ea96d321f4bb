#pragma once

#include "CancellationToken.h"
#include "SpaceAnalysisDirectoryListing.h"
#include "SpaceAnalysisListingPool.h"

#include <QtGlobal>

#include <memory>

// Measures a package folder as one item: the allocated bytes of everything inside it that is not a
// folder or a link, every path counted (hard links are not folded inside a package), nested packages
// walked like plain folders, folder blocks not counted. The package is walked like the scope around
// it: depth first from an explicit stack, its folders read by the scan's listing pool (ahead, on
// other threads), each opened relative to its parent's descriptor, which is held only until the last
// of its subfolders has opened its own, so that the descriptors held stay within the pool's bound
// and the listing depth whatever the package's depth; folders deeper than
// SpaceAnalysisDirectoryListing::deepestListedDepth below the scope root are not listed. Every folder
// cut so, or that could not be listed, is counted, so that a short size says so. Looks at the
// cancellation after every 128 listed folders, and inside a folder as the scan's listings do, and
// then returns what it has summed. Runs on the scan's walking thread.
namespace SpaceAnalysisPackageMeasure {

struct Size
{
    qint64 allocatedBytes = 0;
    // Folders of the package not listed: too deep, or their listing failed.
    qsizetype unlistedFolders = 0;
    // The measurement stopped for a cancellation; the size is what was summed until then.
    bool cutShort = false;
};

// `package` is the listing of a `package` entry of a folder the walk is merging.
Size measure(std::unique_ptr<SpaceAnalysisDirectoryListing> package, SpaceAnalysisListingPool &pool,
             const CancellationToken &cancellation);

} // namespace SpaceAnalysisPackageMeasure
