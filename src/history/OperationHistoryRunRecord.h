#pragma once

#include "CleanupHistoryStoring.h"
#include "ExecutionReceipt.h"
#include "ExecutionResultSet.h"
#include "OperationHistoryRecord.h"
#include "OperationHistoryStore.h"
#include "OperationHistoryStoreError.h"
#include "OperationPlan.h"

#include <QFuture>
#include <QString>
#include <QtGlobal>

#include <expected>
#include <memory>
#include <optional>

// How the two history sinks turn one executed plan into a record. With a receipt, the receipt must
// belong to the plan (same plan id and domain) and the record keeps both snapshots with the receipt's
// counts and bytes; without one, it keeps the plan id, the result set's counts, the summary's moved
// bytes and "可信详情不可用：" with the reason, and neither snapshot. Pure apart from the new record id.
namespace OperationHistoryRunRecord {

struct Run
{
    // "磁盘清理" or the application's name.
    QString title;
    // The summary entry's moved bytes; used only when there is no receipt.
    qint64 summaryMovedBytes = 0;
    OperationPlan plan;
    std::optional<ExecutionReceipt> receipt;
    std::optional<QString> receiptError;
    ExecutionResultSet resultSet;
};

std::expected<OperationHistoryRecord, OperationHistoryStoreError> make(const Run &run);

// Makes the record and appends it to the store; a refusal or the store's failure comes back as its
// sentence.
QFuture<std::expected<void, CleanupHistoryAppendError>> append(const std::shared_ptr<OperationHistoryStore> &store,
                                                               const Run &run);

} // namespace OperationHistoryRunRecord
