#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The read-only digest of the latest space-analysis result that the storage card quotes. Building or
// reading it never starts or changes a scan. Plain value; any thread.
struct SpaceAnalysisLink
{
    bool hasResult = false;
    qint64 scannedTotalBytes = 0;
    qint64 largeFileCount = 0;
    qint64 largeFileBytes = 0;
    std::optional<QDateTime> finishedAt;

    static SpaceAnalysisLink none() { return {}; }

    // One sentence on the large files found, or that no analysis has run yet.
    QString note() const;

    bool operator==(const SpaceAnalysisLink &) const = default;
};
