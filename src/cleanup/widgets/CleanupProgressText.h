#pragma once

#include <QString>
#include <QtGlobal>

// The texts and the bar value of the card shown while the selected files move to the Trash.
// Built afresh from each progress value. Pure; any thread.
struct CleanupProgressText
{
    // "已处理 3 / 10 个文件".
    QString countLine;
    // Completed ÷ total for the bar, 0 while the total is below 1.
    double fraction = 0;
    // The whole percentage for accessibility, truncated: "30%"; "0%" while the total is below 1.
    QString percentText;
    QString movedBytesText;
    QString failureCountText;

    static CleanupProgressText of(qint64 completedCount, qint64 totalCount, qint64 movedBytes, qint64 failureCount);
};
