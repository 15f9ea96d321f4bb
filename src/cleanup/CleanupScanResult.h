#pragma once

#include "CleanupFileCandidate.h"
#include "CleanupRisk.h"
#include "ScanCoverage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the scan found at one location: its texts and risk copied from the location, the candidates
// largest first (equal sizes in the order the walk met them), their total allocated bytes and count,
// and the location's coverage record (the disk scanner stores exactly one). Plain value, any thread.
struct CleanupScanResult
{
    QString id;
    QString name;
    QString description;
    QString sourcePath;
    CleanupRisk risk = CleanupRisk::safe;
    qint64 totalBytes = 0;
    qint64 fileCount = 0;
    QList<CleanupFileCandidate> candidates;
    QList<ScanCoverage> coverage;

    // The older short list of access problems: for every retained issue that projects to it, in
    // coverage and sample order, "<path>：<message>" (full-width colon, no spaces), or the message
    // alone when the issue has no path.
    QStringList accessIssues() const;

    // How completely the location was covered: the first of its coverage records that is not
    // `completed`, else `completed`; none without any record. Only a `completed` location's empty
    // result means that nothing there matched.
    std::optional<CoverageStatus> coverageStatus() const;

    bool operator==(const CleanupScanResult &) const = default;
};
