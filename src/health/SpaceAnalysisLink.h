#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class SpaceAnalysisResultsViewModel;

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
    // The digest of the results model's current outcome and its large-file list, walked once; none
    // without an outcome. A cancelled scan that left an outcome still has a result. UI thread.
    static SpaceAnalysisLink from(const SpaceAnalysisResultsViewModel &results);

    // One sentence on the large files found, or that no analysis has run yet.
    QString note() const;

    bool operator==(const SpaceAnalysisLink &) const = default;
};
