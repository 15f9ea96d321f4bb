#pragma once

#include "UninstallHistoryStoring.h"

#include <QMutex>

// An UninstallHistoryStoring for tests: keeps its entries in memory (newest first), records every
// append with everything it was given, and answers appends with the failure set for it, if any (a
// failed append keeps nothing). Futures are ready at once. Thread-safe.
class InMemoryUninstallHistoryStore final : public UninstallHistoryStoring
{
public:
    // One append as it was asked for.
    struct AppendCall
    {
        UninstallHistoryEntry entry;
        OperationPlan plan;
        std::optional<ExecutionReceipt> receipt;
        std::optional<QString> receiptError;
        ExecutionResultSet resultSet;
    };

    explicit InMemoryUninstallHistoryStore(QList<UninstallHistoryEntry> entries = {});

    QFuture<QList<UninstallHistoryEntry>> load() override;
    QFuture<std::expected<void, UninstallHistoryAppendError>>
    append(UninstallHistoryEntry entry, OperationPlan plan, std::optional<ExecutionReceipt> receipt,
           std::optional<QString> receiptError, ExecutionResultSet resultSet) override;

    void setAppendFailure(std::optional<UninstallHistoryAppendError> failure);
    QList<AppendCall> appendCalls() const;
    QList<UninstallHistoryEntry> entries() const;

private:
    mutable QMutex m_lock;
    QList<UninstallHistoryEntry> m_entries;
    QList<AppendCall> m_calls;
    std::optional<UninstallHistoryAppendError> m_failure;
};
