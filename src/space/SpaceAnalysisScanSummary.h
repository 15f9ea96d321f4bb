#pragma once

#include <QDateTime>
#include <QtGlobal>

// The totals of one space-analysis scan. The space page compares successive summaries to notice a
// new result. Plain value.
struct SpaceAnalysisScanSummary
{
    // Directory entries whose status could be read (scope roots and package contents not counted).
    qsizetype inspectedEntryCount = 0;
    // Directories whose listing failed or that lay too deep to be listed, inside packages too.
    qsizetype unreadableDirectoryCount = 0;
    // Symbolic links met; each one is also an entry.
    qsizetype skippedSymbolicLinkCount = 0;
    // Directory entries whose status read failed; they leave no entry.
    qsizetype unknownSizeCount = 0;
    // Allocated bytes of regular files (each hard-linked file once) plus measured package bytes.
    qint64 scannedTotalBytes = 0;
    QDateTime startedAt;
    QDateTime finishedAt;
    // True when not every scope was scanned to the end.
    bool cancelled = false;

    bool operator==(const SpaceAnalysisScanSummary &) const = default;
};
