#pragma once

#include "CancellationToken.h"
#include "TimedDirectoryOpen.h"

#include <QtGlobal>

// Measures a package folder as one item: the allocated bytes of everything inside it that is not a
// folder or a link, every path counted (hard links are not folded inside a package), nested packages
// walked like plain folders, folder blocks not counted. Iterative, descriptor-relative, never
// following a link; a folder that cannot be listed is left out silently. Looks at the cancellation
// after every 128 listed folders, and inside a folder as the scan's listings do (before its first
// entry and every SpaceAnalysisFileStatus::entriesBetweenCancellationLooks entries), and then returns
// what it has summed. Any thread.
namespace SpaceAnalysisPackageMeasure {

struct Size
{
    qint64 allocatedBytes = 0;
    // The measurement stopped for a cancellation; the size is what was summed until then.
    bool cutShort = false;
};

// `name` is the package's entry in the open folder `parentDescriptor`.
Size measure(int parentDescriptor, const char *name, const DirectoryOpenCall &openFolder,
             const CancellationToken &cancellation);

} // namespace SpaceAnalysisPackageMeasure
