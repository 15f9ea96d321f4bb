/*
 * Passes each finished uninstall on to the shared operation history as a run record, keeping no
 * list of its own. Only the name and the moved bytes are taken from the entry; the rest comes from
 * the other arguments.
 */
#include "UninstallOperationHistoryAdapter.h"

#include "OperationHistoryRunRecord.h"

UninstallOperationHistoryAdapter::UninstallOperationHistoryAdapter(std::shared_ptr<OperationHistoryStore> store)
    : m_store(std::move(store))
{
}

QFuture<QList<UninstallHistoryEntry>> UninstallOperationHistoryAdapter::load()
{
    // Already finished when returned, so a caller waits for nothing.
    return QtFuture::makeReadyFuture(QList<UninstallHistoryEntry>());
}

QFuture<std::expected<void, UninstallHistoryAppendError>>
UninstallOperationHistoryAdapter::append(UninstallHistoryEntry entry, OperationPlan plan,
                                         std::optional<ExecutionReceipt> receipt,
                                         std::optional<QString> receiptError, ExecutionResultSet resultSet)
{
    return OperationHistoryRunRecord::append(m_store, {std::move(entry.applicationName), entry.movedBytes,
                                                       std::move(plan), std::move(receipt),
                                                       std::move(receiptError), std::move(resultSet)});
}
