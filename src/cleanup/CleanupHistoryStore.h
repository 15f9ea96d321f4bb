#pragma once

#include "CleanupHistoryStoreError.h"
#include "CleanupHistoryStoring.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"

// The older cleanup history file, "cleanup-history.json" in the application's data folder: a JSON
// array of CleanupHistoryEntry, newest first, at most `maximumEntryCount` of them, pretty-printed with
// sorted keys and ISO 8601 dates, replaced atomically. The application records runs in the operation
// history instead (which imports this file once); this store is the reference writer of the format.
// Nothing is kept between calls: every call reads the file again. A file that exists but cannot be
// read or decoded loads as empty and is never replaced: an append then fails and leaves it.
// Serialised object: one operation at a time on its own worker.
class CleanupHistoryStore final : public CleanupHistoryStoring
{
public:
    static QString defaultFilePath(const StandardLocations &locations = StandardLocations::live());

    explicit CleanupHistoryStore(QString filePath = defaultFilePath(), qsizetype maximumEntryCount = 50);

    QFuture<QList<CleanupHistoryEntry>> load() override;
    // Puts the entry first and drops the oldest beyond the limit.
    QFuture<std::expected<void, CleanupHistoryStoreError>> append(CleanupHistoryEntry entry);
    // The same, ignoring plan, receipt, receipt error and results.
    QFuture<std::expected<void, CleanupHistoryAppendError>>
    append(CleanupHistoryEntry entry, OperationPlan plan, std::optional<ExecutionReceipt> receipt,
           std::optional<QString> receiptError, ExecutionResultSet resultSet) override;

    const QString &filePath() const { return m_filePath; }
    qsizetype maximumEntryCount() const { return m_maximumEntryCount; }

private:
    std::expected<QList<CleanupHistoryEntry>, CleanupHistoryStoreError> readEntries() const;
    std::expected<void, CleanupHistoryStoreError> appendNow(const CleanupHistoryEntry &entry) const;

    const QString m_filePath;
    const qsizetype m_maximumEntryCount;
    SerialExecutor m_worker{QStringLiteral("CleanupHistoryStore")};
};
