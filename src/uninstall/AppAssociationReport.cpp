/*
 * Derives the short access-problem list from the coverage on each call.
 */
#include "AppAssociationReport.h"

#include "AccessIssueTexts.h"

static_assert(ScanCoverageReporting<AppAssociationReport>);

QStringList AppAssociationReport::accessIssues() const
{
    return AccessIssueTexts::of(coverage, 20);
}
