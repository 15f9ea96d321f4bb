/*
 * Moves one planned file to the Trash on the executor's worker and reports the result as a receipt
 * item. The plan item is recast as a cleanup candidate, so the shared cleanup move handles it
 * together with the allowed roots. Its outcome then becomes the receipt, with a restore hint on
 * success or the outcome's own reason text otherwise.
 */
#include "SpaceAnalysisTrashExecutor.h"

#include "CleanupCandidateTrashMove.h"
#include "CleanupFileCandidate.h"
#include "ScanContext.h"
#include "TrashFolderRule.h"

#include <QCoreApplication>

namespace {

QString restoreHint(bool wasPlaceholder)
{
    if (wasPlaceholder)
        return QCoreApplication::translate("SpaceAnalysisTrashExecutor",
                                           "已移入废纸篓；如需恢复，请在文件管理器的废纸篓中放回原处。该项移动前是"
                                           "云端占位文件，移动过程可能已触发下载或占用额外空间。");
    return QCoreApplication::translate("SpaceAnalysisTrashExecutor",
                                       "已移入废纸篓；如需恢复，请在文件管理器的废纸篓中放回原处。");
}

// The candidate the shared re-check takes: the frozen identity, the item's root as its location and
// scope, and a fresh scan context.
CleanupFileCandidate candidateFor(const SpaceAnalysisTrashPlanItem &item, const QDateTime &now)
{
    // The item's root serves as both ID and path, so items from one root carry the same location
    // ID.
    QSharedDataPointer<CleanupCandidateLocation> location(new CleanupCandidateLocation);
    location->locationID = item.rootPath;
    location->rootPath = item.rootPath;
    location->risk = CleanupRisk::caution;
    location->evidenceOrigin = {ScanContext::begin(now), item.rootPath,
                                CandidateRuleCode::configuredRegularFiles, std::nullopt};
    CleanupFileCandidate candidate(std::move(location), CleanupCandidateText::of(item.path, item.path));
    candidate.setAllocatedBytes(item.allocatedBytes);
    candidate.setLogicalBytes(item.logicalBytes);
    // The date holds whole seconds only; the nanoseconds travel separately. A file modified at 10
    // s and 500 ns gets a date of 10 s, with 10 and 500 in the two setters below.
    candidate.setModifiedAt(QDateTime::fromSecsSinceEpoch(item.modifiedSeconds, Qt::UTC));
    candidate.setModifiedSeconds(item.modifiedSeconds);
    candidate.setModifiedNanoseconds(item.modifiedNanoseconds);
    candidate.setDeviceID(item.deviceID);
    candidate.setInode(item.inode);
    return candidate;
}

} // namespace

SpaceAnalysisTrashExecutor::SpaceAnalysisTrashExecutor(std::shared_ptr<TrashMoving> mover, Clock clock)
    : m_mover(std::move(mover)), m_clock(std::move(clock))
{
}

QFuture<SpaceAnalysisTrashReceiptItem> SpaceAnalysisTrashExecutor::move(SpaceAnalysisTrashPlanItem item,
                                                                        QSet<QString> allowedRootPaths)
{
    // The task owns its item and roots but reaches the mover and clock through `this`, so the
    // executor must outlive it.
    return m_worker.run(
        [this, item = std::move(item), roots = std::move(allowedRootPaths)] { return run(item, roots); });
}

SpaceAnalysisTrashReceiptItem SpaceAnalysisTrashExecutor::run(const SpaceAnalysisTrashPlanItem &item,
                                                              const QSet<QString> &allowedRootPaths) const
{
    // The clock is read twice inside the task: here for the scan context, and after the move for
    // the receipt's time.
    const CleanupFileCandidate candidate = candidateFor(item, m_clock());
    // Made for each item: the first move may be the one that creates the home Trash.
    const ExecutionItemOutcome outcome =
        CleanupCandidateTrashMove::run(candidate, allowedRootPaths, *m_mover, TrashFolderRule::live());
    const bool moved = outcome.status == ExecutionReceiptItemStatus::succeeded;
    // The allocated size is filled in for a refused move too, so a sum of freed space must look at
    // `moved` first.
    return {item.path,
            item.displayName,
            outcome.reasonCode,
            moved ? restoreHint(item.isDatalessPlaceholder) : outcome.reasonText,
            item.allocatedBytes,
            moved,
            m_clock()};
}
