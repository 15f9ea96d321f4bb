/*
 * Turns the two older summary files into records and notices. run() passes each file through
 * importFile, which reads it with the matching entry type, converts the entries with the recordOf
 * overload for that type and adds a notice; both overloads end in summaryRecord. The files append
 * to the same result, so a damaged one does not undo what the other gave, and order and limit are
 * applied once at the end.
 */
#include "OperationHistoryLegacyImport.h"

#include "DisplayNumber.h"
#include "LegacySummaryFile.h"
#include "OperationHistoryOrder.h"

#include <QCoreApplication>

namespace {

// A record that keeps only what an older summary knew: no plan, no receipt, no skipped and no
// not-executed count; a stopped run counts one aborted item.
OperationHistoryRecord summaryRecord(const QUuid &id, const QString &domain, const QDateTime &completedAt,
                                     const QString &title, qint64 succeeded, qint64 failed, qint64 movedBytes,
                                     bool cancelled)
{
    OperationHistoryRecord record;
    record.id = id;
    record.domain = domain;
    record.completedAt = completedAt;
    record.summary.title = title;
    record.summary.statusCounts.succeeded = succeeded;
    record.summary.statusCounts.failed = failed;
    record.summary.statusCounts.aborted = cancelled ? 1 : 0;
    record.summary.actualSucceededBytes = movedBytes;
    record.summary.wasUserAborted = cancelled;
    record.detailAvailability = OperationHistoryDetailAvailability::legacySummaryOnly;
    record.detailMessage = QCoreApplication::translate(
        "OperationHistory", "旧版摘要，详情不可用。旧存储没有逐项计划或执行结果，因此没有补造路径、状态或收据。");
    return record;
}

// Imports one older file into `imported`: its records and one notice.
template <typename Entry>
void importFile(const QString &path, const OperationHistoryFileAccessing &files, const QString &importedNotice,
                const QString &damagedNotice, OperationHistoryLegacyImport &imported)
{
    // A missing file has to leave here, before the read, or it could be reported as damaged.
    if (!files.fileExists(path))
        return;
    const std::expected<QList<Entry>, QString> entries = LegacySummaryFile::read<Entry>(path, files);
    if (!entries) {
        imported.notices.append(damagedNotice.arg(entries.error()));
        return;
    }
    for (const Entry &entry : *entries)
        imported.records.append(OperationHistoryLegacyImport::recordOf(entry));
    // Counts the entries read from this file, before run() cuts the list: 120 entries with a limit
    // of 100 still give a notice of 120.
    imported.notices.append(importedNotice.arg(DisplayNumber::groupedInteger(entries->size())));
}

} // namespace

OperationHistoryRecord OperationHistoryLegacyImport::recordOf(const CleanupHistoryEntry &entry)
{
    return summaryRecord(entry.id, QStringLiteral("cleanup"), entry.finishedAt,
                         QCoreApplication::translate("OperationHistory", "旧版磁盘清理"), entry.movedCount,
                         entry.failedCount, entry.movedBytes, entry.cancelled);
}

OperationHistoryRecord OperationHistoryLegacyImport::recordOf(const UninstallHistoryEntry &entry)
{
    // The older entry keeps the application apart from its residues, while the record has a single
    // succeeded count: 4 moved residues and a moved application give 5, or 4 if the application
    // was not moved.
    return summaryRecord(entry.id, QStringLiteral("uninstall"), entry.finishedAt, entry.applicationName,
                         entry.movedResidueCount + (entry.applicationMoved ? 1 : 0), entry.failedCount,
                         entry.movedBytes, entry.cancelled);
}

OperationHistoryLegacyImport OperationHistoryLegacyImport::run(const OperationHistoryPaths &paths,
                                                               const OperationHistoryFileAccessing &files,
                                                               qsizetype limit)
{
    OperationHistoryLegacyImport imported;

    importFile<CleanupHistoryEntry>(
        paths.legacyCleanupFilePath, files,
        QCoreApplication::translate("OperationHistory", "已迁移 %1 条旧版清理摘要；逐项详情不可用。"),
        QCoreApplication::translate("OperationHistory", "旧版清理记录损坏或无法解码：%1"), imported);
    importFile<UninstallHistoryEntry>(
        paths.legacyUninstallFilePath, files,
        QCoreApplication::translate("OperationHistory", "已迁移 %1 条旧版卸载摘要；逐项详情不可用。"),
        QCoreApplication::translate("OperationHistory", "旧版卸载记录损坏或无法解码：%1"), imported);

    // Both files share one limit and compete by date: with a limit of 3, cleanups from days 1, 2
    // and 3 and uninstalls from days 4 and 5 leave days 5, 4 and 3.
    imported.records = OperationHistoryOrder::sortedAndLimited(std::move(imported.records), limit);
    return imported;
}
