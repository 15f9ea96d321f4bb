#pragma once

#include "CleanupHistoryStoring.h"
#include "OperationHistoryStore.h"

#include <memory>

// The history sink of the cleanup screen: records every finished cleanup run in the operation history
// as one record titled "磁盘清理" (plan and receipt snapshots, or the reason there is no receipt). A
// receipt of another plan or domain is refused and nothing is stored. Its list of past runs is always
// empty: the history page reads the store itself. Holds only the shared store; any thread.
class CleanupOperationHistoryAdapter final : public CleanupHistoryStoring
{
public:
    explicit CleanupOperationHistoryAdapter(std::shared_ptr<OperationHistoryStore> store);

    QFuture<QList<CleanupHistoryEntry>> load() override;
    QFuture<std::expected<void, CleanupHistoryAppendError>>
    append(CleanupHistoryEntry entry, OperationPlan plan, std::optional<ExecutionReceipt> receipt,
           std::optional<QString> receiptError, ExecutionResultSet resultSet) override;

private:
    std::shared_ptr<OperationHistoryStore> m_store;
};
