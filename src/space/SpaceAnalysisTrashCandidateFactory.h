#pragma once

#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisTrashPlanError.h"
#include "SpaceAnalysisTrashPlanItem.h"

#include <expected>

// Freezes a scanned large file for the manual move: its status is read now, links not followed, and
// its size, device, inode and modification time become the identity the last re-check compares;
// only the allocated size comes from the scan. A path that cannot be read (gone, unreadable, or a
// path text that does not name its file because a name on the way is not valid UTF-8) or that is no
// longer a regular file (a folder, a package, a link, anything else) is refused. Reads only;
// stateless; runs on the caller's thread.
namespace SpaceAnalysisTrashCandidateFactory {

std::expected<SpaceAnalysisTrashPlanItem, SpaceAnalysisTrashPlanError>
planItem(const SpaceAnalysisEntry &entry);

} // namespace SpaceAnalysisTrashCandidateFactory
