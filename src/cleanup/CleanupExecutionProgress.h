#pragma once

#include <QString>
#include <QtGlobal>

// What the cleanup screen shows while files are moved to the Trash: the path being handled (or a
// status text), items handled out of items requested, the allocated bytes moved so far and the
// failures so far. Plain value, any thread.
struct CleanupExecutionProgress
{
    QString currentPath;
    qint64 completedCount = 0;
    qint64 totalCount = 0;
    qint64 movedBytes = 0;
    qint64 failureCount = 0;

    // "准备清理" with every count 0; built once, on first use.
    static const CleanupExecutionProgress &idle();

    bool operator==(const CleanupExecutionProgress &) const = default;
};
