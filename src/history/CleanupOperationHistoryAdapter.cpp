/*
 * Passes a finished cleanup run on to the operation history through
 * OperationHistoryRunRecord::append, and answers load at once with an empty list.
 */
#include "CleanupOperationHistoryAdapter.h"

#include "OperationHistoryRunRecord.h"

#include <QCoreApplication>

CleanupOperationHistoryAdapter::CleanupOperationHistoryAdapter(std::shared_ptr<OperationHistoryStore> store)
    : m_store(std::move(store))
{
}

QFuture<QList<CleanupHistoryEntry>> CleanupOperationHistoryAdapter::load()
{
    return QtFuture::makeReadyFuture(QList<CleanupHistoryEntry>());
}

QFuture<std::expected<void, CleanupHistoryAppendError>>
CleanupOperationHistoryAdapter::append(CleanupHistoryEntry entry, OperationPlan plan,
                                       std::optional<ExecutionReceipt> receipt,
                                       std::optional<QString> receiptError, ExecutionResultSet resultSet)
{
    // Only movedBytes is taken from the entry. The other arguments arrive by value, so they can be
    // moved into the record without another copy.
    return OperationHistoryRunRecord::append(
        m_store, {QCoreApplication::translate("OperationHistory", "磁盘清理"), entry.movedBytes, std::move(plan),
                  std::move(receipt), std::move(receiptError), std::move(resultSet)});
}
