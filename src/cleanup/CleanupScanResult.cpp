/*
 * Derives a location's issue texts and overall status from its coverage records on each call.
 */
#include "CleanupScanResult.h"

#include "AccessIssueTexts.h"

static_assert(ScanCoverageReporting<CleanupScanResult>);

QStringList CleanupScanResult::accessIssues() const
{
    return AccessIssueTexts::of(coverage);
}

std::optional<CoverageStatus> CleanupScanResult::coverageStatus() const
{
    if (coverage.isEmpty())
        return std::nullopt;
    // Record order decides: the first status other than completed wins, whatever follows.
    for (const ScanCoverage &record : coverage) {
        if (record.status != CoverageStatus::completed)
            return record.status;
    }
    return CoverageStatus::completed;
}
