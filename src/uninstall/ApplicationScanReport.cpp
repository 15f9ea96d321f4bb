/*
 * Derives the report's access texts from its coverage and checks the reporting concept at compile
 * time.
 */
#include "ApplicationScanReport.h"

#include "AccessIssueTexts.h"

static_assert(ScanCoverageReporting<ApplicationScanReport>);

QStringList ApplicationScanReport::accessIssues() const
{
    return AccessIssueTexts::of(coverage, 30);
}
