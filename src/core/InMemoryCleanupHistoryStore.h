#pragma once

#include "CleanupHistoryStoring.h"

#include <QMutex>

// A CleanupHistoryStoring for tests: keeps its entries in memory (newest first), records every append
// with everything it was given, and answers appends with the failure set for it, if any (a failed
// append keeps nothing). Futures are ready at once. Thread-safe.
class InMemoryCleanupHistoryStore final : public CleanupHistoryStoring
{
public:
    // One append as it was asked for.
    struct AppendCall
    {
        CleanupHistoryEntry entry;
        OperationPlan plan;
        std::optional<ExecutionReceipt> receipt;
        std::optional<QString> receiptError;
        ExecutionResultSet resultSet;
    };

    explicit InMemoryCleanupHistoryStore(QList<CleanupHistoryEntry> entries = {});

    QFuture<QList<CleanupHistoryEntry>> load() override;
    QFuture<std::expected<void, CleanupHistoryAppendError>>
    append(CleanupHistoryEntry entry, OperationPlan plan, std::optional<ExecutionReceipt> receipt,
           std::optional<QString> receiptError, ExecutionResultSet resultSet) override;

    void setAppendFailure(std::optional<CleanupHistoryAppendError> failure);
    QList<AppendCall> appendCalls() const;
    QList<CleanupHistoryEntry> entries() const;

private:
    mutable QMutex m_lock;
    QList<CleanupHistoryEntry> m_entries;
    QList<AppendCall> m_calls;
    std::optional<CleanupHistoryAppendError> m_failure;
};
