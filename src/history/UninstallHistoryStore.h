#pragma once

#include "LocalOperationHistoryFileAccess.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"
#include "UninstallHistoryStoreError.h"
#include "UninstallHistoryStoring.h"

#include <memory>

// The older uninstall summary file, "uninstall-history.json" in the application's data folder: a JSON
// array of UninstallHistoryEntry, newest first, at most `maximumEntryCount` of them, pretty-printed
// with sorted keys and ISO 8601 dates, replaced atomically. The application records runs in the
// operation history instead (which imports this file once); this store is the reference writer of the
// format. Nothing is kept between calls: every call reads the file again. A file that exists but
// cannot be read or decoded loads as empty and is never replaced: an append then fails and leaves it.
// Serialised object: one operation at a time on its own worker.
class UninstallHistoryStore final : public UninstallHistoryStoring
{
public:
    static QString defaultFilePath(const StandardLocations &locations = StandardLocations::live());

    explicit UninstallHistoryStore(QString filePath = defaultFilePath(), qsizetype maximumEntryCount = 50,
                                   std::shared_ptr<const OperationHistoryFileAccessing> files =
                                       std::make_shared<LocalOperationHistoryFileAccess>());

    const QString &filePath() const { return m_state->filePath; }
    qsizetype maximumEntryCount() const { return m_state->maximumEntryCount; }

    QFuture<QList<UninstallHistoryEntry>> load() override;
    // Puts the entry first and drops the oldest beyond the limit.
    QFuture<std::expected<void, UninstallHistoryStoreError>> append(UninstallHistoryEntry entry);
    // The same, ignoring plan, receipt, receipt error and results.
    QFuture<std::expected<void, UninstallHistoryAppendError>>
    append(UninstallHistoryEntry entry, OperationPlan plan, std::optional<ExecutionReceipt> receipt,
           std::optional<QString> receiptError, ExecutionResultSet resultSet) override;

private:
    struct State
    {
        QString filePath;
        qsizetype maximumEntryCount;
        std::shared_ptr<const OperationHistoryFileAccessing> files;

        std::expected<QList<UninstallHistoryEntry>, UninstallHistoryStoreError> read() const;
        std::expected<void, UninstallHistoryStoreError> append(const UninstallHistoryEntry &entry) const;
    };

    std::shared_ptr<const State> m_state;
    SerialExecutor m_executor;
};
