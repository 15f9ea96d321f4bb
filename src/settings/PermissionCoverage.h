#pragma once

#include <QString>
#include <QtGlobal>

// How complete the last space-analysis scan was, as the permission screens explain it. Written by the
// owner of the app-wide permission model from the scan summary. Plain value, any thread.
struct PermissionCoverage
{
    // Directories the last scan did not finish counting.
    qint64 unreadableDirectoryCount = 0;
    bool hasScanResult = false;
    // The scan ran to its end (was not cancelled).
    bool scanCompleted = true;

    // The coverage of a scan summary: a negative count reads 0; without a summary there is no result,
    // and a cancelled scan is not completed.
    static PermissionCoverage ofScanSummary(bool hasSummary, qint64 unreadableDirectoryCount, bool cancelled);

    // The one sentence the screens show for this coverage, the count written in the current locale's
    // grouped integer format.
    QString summary() const;

    bool operator==(const PermissionCoverage &) const = default;
};
