/*
 * Measures a folder's tree once more and compares the tally with the one its candidate carries.
 * The measurement starts from the parent directory handle in the validated item, so the item must
 * keep that handle open for the whole call. A missing tally, an unreadable folder or a different
 * count leads to the same refusal, and a match returns the fresh byte count.
 */
#include "UninstallFolderRecheck.h"

#include "ExecutionSafetyCore.h"
#include "ScanObservation.h"

namespace UninstallFolderRecheck {

namespace {

// Where the measurement's own issues are recorded; only its counts decide.
ScanScope folderRecheckScope(const UninstallItemCandidate &candidate)
{
    ScanScope scope;
    scope.id = u"recheck|" + candidate.path;
    scope.scanner = candidate.kind == UninstallItemKind::applicationBundle ? ScannerKind::application
                                                                            : ScannerKind::residue;
    scope.phase = ScanPhase::measure;
    scope.rootPath = candidate.path;
    scope.targetPath = candidate.path;
    scope.associatedBundleIdentifier = candidate.bundleIdentifier;
    scope.policy.recursive = true;
    return scope;
}

constexpr int folderRecheckIssueLimit = 20;

} // namespace

std::expected<qint64, ExecutionValidationFailure> run(const ValidatedExecutionItem &item,
                                                      const UninstallItemCandidate &candidate,
                                                      const TreeMeasurement::Settings &settings)
{
    // Checked first because the comparison below dereferences this tally.
    if (!candidate.folderTree)
        return std::unexpected(ExecutionSafetyCore::uninstallMetadataChanged());
    ScanObservation observation(ScanContext::begin(QDateTime::currentDateTimeUtc()),
                                folderRecheckScope(candidate), folderRecheckIssueLimit);
    const FolderTreeTally now =
        TreeMeasurement::tally(item.parentDirectory.get(), item.name, item.path, observation, settings);
    // A failed opening is tested separately, so that an empty tally from an unreadable folder
    // cannot pass as a match for a folder that was empty when scanned.
    const bool opened =
        observation.status != CoverageStatus::inaccessible && observation.status != CoverageStatus::notFound;
    if (!opened || now != *candidate.folderTree)
        return std::unexpected(ExecutionSafetyCore::uninstallMetadataChanged());
    return now.allocatedBytes;
}

} // namespace UninstallFolderRecheck
