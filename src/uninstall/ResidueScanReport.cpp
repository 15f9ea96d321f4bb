/*
 * Derives the access-problem texts from the stored coverage on each call.
 */
#include "ResidueScanReport.h"

#include "AccessIssueTexts.h"

static_assert(ScanCoverageReporting<ResidueScanReport>);

QStringList ResidueScanReport::accessIssues() const
{
    return AccessIssueTexts::of(coverage, 20);
}
