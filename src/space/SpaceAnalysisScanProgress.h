#pragma once

#include <QString>
#include <QtGlobal>

// One progress report of a running space-analysis scan. `currentRoot` is the display name of the
// scope being scanned, or at the very end "扫描完成" or "已取消"; the last three fields are running
// totals over the whole scan. Plain value.
struct SpaceAnalysisScanProgress
{
    QString currentRoot;
    qsizetype finishedRootCount = 0;
    qsizetype totalRootCount = 0;
    qsizetype inspectedEntryCount = 0;
    qint64 scannedBytes = 0;
    qsizetype unreadableDirectoryCount = 0;

    bool operator==(const SpaceAnalysisScanProgress &) const = default;
};
