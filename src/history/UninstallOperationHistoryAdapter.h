#pragma once

#include "OperationHistoryStore.h"
#include "UninstallHistoryStoring.h"

#include <memory>

// The history sink of the uninstaller: records every finished uninstall run in the operation history
// as one record titled with the application's name (plan and receipt snapshots, or the reason there
// is no receipt). A receipt of another plan or domain is refused and nothing is stored. Its list of
// past runs is always empty: the history page reads the store itself. Holds only the shared store;
// any thread.
class UninstallOperationHistoryAdapter final : public UninstallHistoryStoring
{
public:
    explicit UninstallOperationHistoryAdapter(std::shared_ptr<OperationHistoryStore> store);

    QFuture<QList<UninstallHistoryEntry>> load() override;
    QFuture<std::expected<void, UninstallHistoryAppendError>>
    append(UninstallHistoryEntry entry, OperationPlan plan, std::optional<ExecutionReceipt> receipt,
           std::optional<QString> receiptError, ExecutionResultSet resultSet) override;

private:
    std::shared_ptr<OperationHistoryStore> m_store;
};
