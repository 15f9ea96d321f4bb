/*
 * Builds a history record from a finished run and hands it to the store. The presence of a receipt
 * picks one of two branches: with it, counts, bytes and time come from the receipt; without it,
 * from the result set and the run's summary bytes. Both failures, a mismatched receipt and a
 * failed store write, reach the caller of append as the same error type.
 */
#include "OperationHistoryRunRecord.h"

#include <QCoreApplication>

namespace OperationHistoryRunRecord {

std::expected<OperationHistoryRecord, OperationHistoryStoreError> make(const Run &run)
{
    OperationHistoryRecord record;
    record.id = QUuid::createUuid();
    record.planID = run.plan.id;
    record.domain = storedForm(run.plan.domain);
    record.summary.title = run.title;

    if (run.receipt) {
        const ExecutionReceipt &receipt = *run.receipt;
        // Checked before anything is copied from the receipt, so a record cannot pair one plan
        // with another plan's outcome.
        if (receipt.planID != run.plan.id || receipt.domain != run.plan.domain)
            return std::unexpected(OperationHistoryStoreError::snapshotMismatch());
        record.receiptID = receipt.id;
        record.completedAt = receipt.completedAt;
        record.summary.statusCounts = OperationHistoryStatusCounts::of(receipt);
        record.summary.actualSucceededBytes = receipt.succeededBytes;
        record.summary.wasUserAborted = receipt.wasUserAborted;
        record.detailAvailability = OperationHistoryDetailAvailability::complete;
        record.plan = OperationHistoryPlanSnapshot::of(run.plan);
        record.receipt = OperationHistoryReceiptSnapshot::of(receipt);
        return record;
    }

    // The fallback sentence is used when the run brings neither a receipt nor an error text, so
    // the detail message always has a reason.
    const QString reason =
        run.receiptError.value_or(QCoreApplication::translate("OperationHistory", "收据构建失败"));
    // The plan id set above stays, although plan, receipt and receipt id remain absent in this
    // branch.
    record.completedAt = run.resultSet.completedAt;
    record.summary.statusCounts = OperationHistoryStatusCounts::of(run.resultSet);
    record.summary.actualSucceededBytes = run.summaryMovedBytes;
    record.summary.wasUserAborted = run.resultSet.wasUserAborted;
    record.detailAvailability = OperationHistoryDetailAvailability::receiptUnavailable;
    record.detailMessage = QCoreApplication::translate("OperationHistory", "可信详情不可用：%1").arg(reason);
    return record;
}

QFuture<std::expected<void, CleanupHistoryAppendError>> append(const std::shared_ptr<OperationHistoryStore> &store,
                                                               const Run &run)
{
    using Result = std::expected<void, CleanupHistoryAppendError>;
    // Runs on the calling thread and finishes before append returns, so the run need not outlive
    // the call. A refused record gives an already finished future and the store is not touched.
    const auto record = make(run);
    if (!record)
        return QtFuture::makeReadyFuture(Result(std::unexpected(CleanupHistoryAppendError{record.error().description()})));
    return store->append(*record, [](const OperationHistoryStore::AppendResult &appended) -> Result {
        if (!appended)
            return std::unexpected(CleanupHistoryAppendError{appended.error().description()});
        return {};
    });
}

} // namespace OperationHistoryRunRecord
