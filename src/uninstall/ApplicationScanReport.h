#pragma once

#include "InstalledApplication.h"
#include "ScanCoverage.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// One application scan: the applications in the scanner's order, one coverage record per scope it
// looked at (roots, then each bundle's measurement and inspection), when the scan began and ended.
// A cancelled scan still returns one. Plain value, any thread.
struct ApplicationScanReport
{
    QList<InstalledApplication> applications;
    QList<ScanCoverage> coverage;
    QDateTime startedAt;
    QDateTime finishedAt;

    // The first 30 texts of the older access-problem list (AccessIssueTexts).
    QStringList accessIssues() const;

    bool operator==(const ApplicationScanReport &) const = default;
};
