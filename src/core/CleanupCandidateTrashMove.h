#pragma once

#include "CleanupFileCandidate.h"
#include "ExecutionItemOutcome.h"
#include "TrashFolderRule.h"

#include <QSet>
#include <QString>

class TrashMoving;

// One cleanup candidate taken to the Trash the only safe way: the last re-check
// (ExecutionSafetyCore::validateCleanup) immediately before the move, then the move through the
// folder handle the re-check returned, of the identity it saw, so that what moves is what was
// checked. A refusal of the check is `skipped` with its code and text; an entry the mover found
// swapped in between is `skipped` as `identityChanged`, one gone from its name as `pathChanged`
// (ExecutionSafetyCore::cleanupChangedAtMove); any other refused move is `failed` with the
// mapped system reason; a move is `succeeded`. Never deletes, never retries. Shared by the executors
// that move scanned files; runs on the caller's worker thread.
namespace CleanupCandidateTrashMove {

ExecutionItemOutcome run(const CleanupFileCandidate &candidate, const QSet<QString> &allowedRootPaths,
                         TrashMoving &mover, const TrashFolderRule &trashFolders);

} // namespace CleanupCandidateTrashMove
