#pragma once

#include "ExecutionValidationFailure.h"
#include "TreeMeasurement.h"
#include "UninstallItemCandidate.h"
#include "ValidatedExecutionItem.h"

#include <expected>

// The part of the last re-check of the application bundle or a leftover folder that looks inside it:
// after the safety core passed the folder itself, its tree is measured again through the folder
// handle the check returned, the way the scan measured it (TreeMeasurement, never following a link, each folder opened with the
// time limit), and must count exactly what the scan counted: bytes, regular files, folders, links
// and other entries. Anything added, removed or resized anywhere below it since the scan, a folder
// that can no longer be opened, or a folder without a measurement from the scan refuses the item as
// `metadataChanged` with the uninstall check's text. Stateless; runs on the executor's worker.
namespace UninstallFolderRecheck {

// The re-measured allocated bytes of a folder that passed, which the receipt shows.
std::expected<qint64, ExecutionValidationFailure> run(const ValidatedExecutionItem &item,
                                                      const UninstallItemCandidate &candidate,
                                                      const TreeMeasurement::Settings &settings = {});

} // namespace UninstallFolderRecheck
