/*
 * Builds complete execution receipts with fixed ids and times, so that tests can compare exact
 * texts. item() makes one entry whose reason and moved size match its status, and receiptWith()
 * wraps a list of entries and derives the totals from them. The public fixtures differ just in the
 * entries they pass, in the stop flag and, for the empty receipt, in the warnings.
 */
#include "ReceiptFixtures.h"

#include <QTimeZone>

namespace ReceiptFixtures {

namespace {

// Counts and byte sums come from the entries, so they cannot disagree with the list. In mixed(),
// four entries of 2048 bytes give expectedBytes 8192, and the single moved one gives
// succeededCount 1 and succeededBytes 2048. The stop flag is taken as passed and is not derived
// from aborted entries.
ExecutionReceipt receiptWith(QList<ExecutionReceiptItem> items, bool wasUserAborted = false)
{
    ExecutionReceipt receipt;
    // Fixed ids, because the receipt tests compare their printed form letter by letter.
    receipt.id = QUuid(QStringLiteral("{6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f}"));
    receipt.planID = QUuid(QStringLiteral("{a0b1c2d3-e4f5-4a6b-9c8d-7e6f5a4b3c2d}"));
    receipt.domain = OperationPlanDomain::cleanup;
    // Given in UTC, so the instant is the same on every machine; the text shown for it may still
    // follow the local zone.
    receipt.startedAt = QDateTime(QDate(2024, 5, 3), QTime(14, 5, 9), QTimeZone::utc());
    receipt.completedAt = receipt.startedAt.addSecs(3);
    receipt.wasUserAborted = wasUserAborted;
    receipt.expectedItemCount = items.size();
    for (const ExecutionReceiptItem &entry : items) {
        receipt.expectedBytes += entry.estimatedBytes;
        if (entry.status == ExecutionReceiptItemStatus::succeeded) {
            ++receipt.succeededCount;
            receipt.succeededBytes += entry.actualBytes;
        }
    }
    // The list is moved away last: the item count and the loop above still read it.
    receipt.items = std::move(items);
    receipt.warnings = {ExecutionReceiptWarning::trashSpaceMayNotBeReleasedImmediately};
    return receipt;
}

} // namespace

// Order is zero-based and also makes the id and path distinct: order 2 gives
// /home/u/Library/Caches/app/1002.cache. A single arg() fills both %1 places in the id.
ExecutionReceiptItem item(qint64 order, ExecutionReceiptItemStatus status, qint64 estimatedBytes)
{
    ExecutionReceiptItem entry;
    entry.id = QStringLiteral("user-caches|2049|%1|/home/u/Library/Caches/app/%1.cache").arg(1000 + order);
    entry.order = order;
    entry.originalPath = QStringLiteral("/home/u/Library/Caches/app/%1.cache").arg(1000 + order);
    entry.category = OperationPlanItemCategory::cleanup(QStringLiteral("user-caches"));
    entry.estimatedBytes = estimatedBytes;
    entry.status = status;
    // Reason code and text are chosen together for each status. Just the succeeded case sets
    // actualBytes; the others leave the field at its default.
    switch (status) {
    case ExecutionReceiptItemStatus::succeeded:
        entry.reasonCode = ExecutionResultReasonCode::movedToTrash;
        entry.reasonText = QStringLiteral("已移入废纸篓。");
        entry.actualBytes = estimatedBytes;
        break;
    case ExecutionReceiptItemStatus::failed:
        entry.reasonCode = ExecutionResultReasonCode::moveSystemFailure;
        entry.reasonText = QStringLiteral("安全复验已通过，但系统移动到废纸篓失败：设备上没有空间");
        break;
    case ExecutionReceiptItemStatus::skipped:
        entry.reasonCode = ExecutionResultReasonCode::identityChanged;
        entry.reasonText = QStringLiteral("文件身份已变化，已跳过。");
        break;
    case ExecutionReceiptItemStatus::aborted:
        entry.reasonCode = ExecutionResultReasonCode::userCancelledAtBoundary;
        entry.reasonText = QStringLiteral("用户在项目边界停止了清理。");
        break;
    case ExecutionReceiptItemStatus::notExecuted:
        entry.reasonCode = ExecutionResultReasonCode::notExecutedAfterUserCancellation;
        entry.reasonText = QStringLiteral("用户停止后未执行。");
        break;
    }
    return entry;
}

ExecutionReceipt empty()
{
    // receiptWith() adds the Trash-space warning even for an empty list, so it is removed here,
    // where nothing was moved.
    ExecutionReceipt receipt = receiptWith({});
    receipt.warnings.clear();
    return receipt;
}

ExecutionReceipt allMoved()
{
    using enum ExecutionReceiptItemStatus;
    // The sizes cover a decimal amount, one below a kilobyte and a binary one; together they make
    // 1,500,000 + 700 + 3,145,728 = 4,646,428 bytes.
    return receiptWith({item(0, succeeded, 1'500'000), item(1, succeeded, 700), item(2, succeeded, 3 * 1024 * 1024)});
}

ExecutionReceipt mixed()
{
    using enum ExecutionReceiptItemStatus;
    return receiptWith({item(0, succeeded), item(1, failed), item(2, skipped), item(3, notExecuted)});
}

ExecutionReceipt aborted()
{
    using enum ExecutionReceiptItemStatus;
    return receiptWith({item(0, succeeded), item(1, aborted), item(2, notExecuted), item(3, notExecuted)}, true);
}

// Entries have 4096 bytes, so large(1234) expects 5,054,464 bytes. Orders run from 0 to count - 1.
ExecutionReceipt large(int count)
{
    QList<ExecutionReceiptItem> items;
    items.reserve(count);
    for (int order = 0; order < count; ++order)
        items.append(item(order, ExecutionReceiptItemStatus::succeeded, 4096));
    return receiptWith(std::move(items));
}

} // namespace ReceiptFixtures
