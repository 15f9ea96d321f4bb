#pragma once

#include "AppResidueCandidate.h"
#include "ScanCoverage.h"

#include <QList>
#include <QStringList>

// What one residue scan found for one application, with the coverage of every place it looked at
// and every folder it measured. Plain value, any thread.
struct ResidueScanReport
{
    QList<AppResidueCandidate> candidates;
    QList<ScanCoverage> coverage;

    // The first 20 texts of the older access-problem list (AccessIssueTexts).
    QStringList accessIssues() const;

    bool operator==(const ResidueScanReport &) const = default;
};
