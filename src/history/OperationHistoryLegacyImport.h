#pragma once

#include "CleanupHistoryEntry.h"
#include "OperationHistoryFileAccessing.h"
#include "OperationHistoryPaths.h"
#include "OperationHistoryRecord.h"
#include "UninstallHistoryEntry.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

// The one-time import of the two older summary files into the operation history: the cleanup file
// first, then the uninstall file. Each entry of a file that reads becomes a summary-only record, and
// the file adds the notice "已迁移 N 条旧版…摘要；逐项详情不可用。" (also for an empty list); a file that
// cannot be read or decoded adds a notice saying so and the other file is still imported; a missing
// file adds nothing. The older files are only read, never changed. Runs on the store's worker.
struct OperationHistoryLegacyImport
{
    // Newest first, at most the cap.
    QList<OperationHistoryRecord> records;
    // In the order the files were handled.
    QStringList notices;

    static OperationHistoryLegacyImport run(const OperationHistoryPaths &paths,
                                            const OperationHistoryFileAccessing &files, qsizetype limit);

    static OperationHistoryRecord recordOf(const CleanupHistoryEntry &entry);
    static OperationHistoryRecord recordOf(const UninstallHistoryEntry &entry);
};
