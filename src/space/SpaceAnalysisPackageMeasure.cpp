#include "SpaceAnalysisPackageMeasure.h"

#include "SaturatingSum.h"

#include <vector>

namespace {

constexpr qint64 spacePackageCancellationSpacing = 128;

using SpacePackageListing = std::unique_ptr<SpaceAnalysisDirectoryListing>;

} // namespace

namespace SpaceAnalysisPackageMeasure {

Size measure(SpacePackageListing package, SpaceAnalysisListingPool &pool, const CancellationToken &cancellation)
{
    Size size;
    qint64 listedFolders = 0;
    std::vector<SpacePackageListing> stack;
    SpacePackageListing current;
    // A measurement that stops early leaves no listing of the package in the pool.
    SpaceAnalysisListingPool::DrainOnExit drain(pool);
    stack.push_back(std::move(package));
    while (!stack.empty()) {
        current = std::move(stack.back());
        stack.pop_back();
        if (!current->isListable()) {
            ++size.unlistedFolders;
            continue;
        }
        pool.await(*current);
        if (!current->isReadable()) {
            ++size.unlistedFolders;
        } else {
            size.allocatedBytes = SaturatingSum::add(size.allocatedBytes, current->packageBytes());
            for (SpacePackageListing &subfolder : current->subfolders())
                stack.push_back(std::move(subfolder));
        }
        pool.release(*current);
        // A listing cut short, or a cancellation seen at every 128th folder, ends the measurement.
        if (current->isCutShort() ||
            (++listedFolders % spacePackageCancellationSpacing == 0 && cancellation.isCancelled())) {
            size.cutShort = true;
            return size;
        }
    }
    drain.disarm();
    return size;
}

} // namespace SpaceAnalysisPackageMeasure
