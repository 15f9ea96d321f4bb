#include "CleanupScanResult.h"

static_assert(ScanCoverageReporting<CleanupScanResult>);

QStringList CleanupScanResult::accessIssues() const
{
    QStringList texts;
    for (const ScanCoverage &record : coverage) {
        for (const ScanIssue &issue : record.issues) {
            if (!issue.projectsToLegacyAccessIssues)
                continue;
            texts.append(issue.path ? *issue.path + u'：' + issue.message : issue.message);
        }
    }
    return texts;
}

std::optional<CoverageStatus> CleanupScanResult::coverageStatus() const
{
    if (coverage.isEmpty())
        return std::nullopt;
    for (const ScanCoverage &record : coverage) {
        if (record.status != CoverageStatus::completed)
            return record.status;
    }
    return CoverageStatus::completed;
}
