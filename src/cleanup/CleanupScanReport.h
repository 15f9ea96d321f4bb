#pragma once

#include "CleanupScanResult.h"

#include <QDateTime>
#include <QList>

// One whole cleanup scan: one result per location in location order, the run's start (the scan
// context's) and when the report was assembled. A cancelled scan still has one result per location.
// Plain value, any thread.
struct CleanupScanReport
{
    QList<CleanupScanResult> results;
    QDateTime startedAt;
    QDateTime finishedAt;

    // Every result's coverage records, in result order: what the plan builder receives.
    QList<ScanCoverage> coverage() const;
    // Every result's candidates, in result order (largest first within a result).
    QList<CleanupFileCandidate> allCandidates() const;
    // The access issues of every coverage record, counted in full (beyond the retained samples).
    qint64 accessIssueCount() const;

    bool operator==(const CleanupScanReport &) const = default;
};
