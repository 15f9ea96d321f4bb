/*
 * Flattens a scan's per-location results into lists and one total. Nothing is cached: each call
 * walks the results again, so callers that need a list repeatedly should keep it.
 */
#include "CleanupScanReport.h"

static_assert(ScanCoverageReporting<CleanupScanReport>);

QList<ScanCoverage> CleanupScanReport::coverage() const
{
    QList<ScanCoverage> records;
    for (const CleanupScanResult &result : results)
        records.append(result.coverage);
    return records;
}

QList<CleanupFileCandidate> CleanupScanReport::allCandidates() const
{
    QList<CleanupFileCandidate> candidates;
    for (const CleanupScanResult &result : results) {
        // A first list is shared rather than copied: most reports have one large location.
        if (candidates.isEmpty())
            candidates = result.candidates;
        else
            candidates.append(result.candidates);
    }
    return candidates;
}

// Sums the records' own counters, not the samples: records counting 3 and 4 give 7.
qint64 CleanupScanReport::accessIssueCount() const
{
    qint64 count = 0;
    for (const CleanupScanResult &result : results) {
        for (const ScanCoverage &record : result.coverage)
            count += record.accessIssueCount;
    }
    return count;
}
