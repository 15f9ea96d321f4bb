/*
 * Checks one candidate and moves it at once, turning each way this can end into an outcome. The
 * mover gets its folder, name, path and identity from the check's result, not from the candidate.
 */
#include "CleanupCandidateTrashMove.h"

#include "ExecutionSafetyCore.h"
#include "TrashMoving.h"

namespace CleanupCandidateTrashMove {

ExecutionItemOutcome run(const CleanupFileCandidate &candidate, const QSet<QString> &allowedRootPaths,
                         TrashMoving &mover, const TrashFolderRule &trashFolders)
{
    // This result must outlive the move, because the mover borrows the folder handle from it.
    const auto validated = ExecutionSafetyCore::validateCleanup(candidate, allowedRootPaths, trashFolders);
    if (!validated)
        return ExecutionItemOutcome::skipped(validated.error());
    const auto moved = mover.moveEntryToTrash(validated->parentDirectory.get(), validated->name,
                                              validated->path, validated->identity);
    if (moved)
        return ExecutionItemOutcome::movedToTrash();
    // Asked first, so that an entry that changed counts as skipped and not as failed.
    if (const auto changed = ExecutionSafetyCore::cleanupChangedAtMove(moved.error()))
        return ExecutionItemOutcome::skipped(*changed);
    return ExecutionItemOutcome::failed(ExecutionSafetyCore::moveFailure(moved.error()));
}

} // namespace CleanupCandidateTrashMove
