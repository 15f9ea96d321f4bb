/*
 * Builds the outcomes that executors attach to plan items and expands one into a full item result.
 * A static constructor sets status, code and sentence together, and resultFor() adds the item's
 * id, position, path and bytes.
 */
#include "ExecutionItemOutcome.h"

#include <QCoreApplication>

ExecutionItemOutcome ExecutionItemOutcome::movedToTrash()
{
    return {ExecutionReceiptItemStatus::succeeded, ExecutionResultReasonCode::movedToTrash,
            QCoreApplication::translate("ExecutionItemOutcome", "已通过执行前安全复验并移入废纸篓。")};
}

ExecutionItemOutcome ExecutionItemOutcome::skipped(const ExecutionValidationFailure &refusal)
{
    // The code passes through unchanged; the receipt builder later accepts it only if it is a skip
    // code for the item's category.
    return {ExecutionReceiptItemStatus::skipped, refusal.reasonCode, refusal.reasonText};
}

ExecutionItemOutcome ExecutionItemOutcome::failed(const ExecutionValidationFailure &failure)
{
    return {ExecutionReceiptItemStatus::failed, failure.reasonCode, failure.reasonText};
}

ExecutionItemOutcome ExecutionItemOutcome::cancelledAtBoundary()
{
    return {ExecutionReceiptItemStatus::aborted, ExecutionResultReasonCode::userCancelledAtBoundary,
            QCoreApplication::translate("ExecutionItemOutcome", "执行边界观察到用户取消，本项目没有尝试。")};
}

ExecutionItemOutcome ExecutionItemOutcome::notExecutedAfterCancellation()
{
    return {ExecutionReceiptItemStatus::notExecuted,
            ExecutionResultReasonCode::notExecutedAfterUserCancellation,
            QCoreApplication::translate("ExecutionItemOutcome", "因前序用户中止，本项目没有执行。")};
}

ExecutionItemResult ExecutionItemOutcome::resultFor(const QString &itemID, qint64 order,
                                                    const QString &originalPath, qint64 actualBytes) const
{
    // Bytes are dropped unless the item moved, because the receipt builder refuses a non-zero
    // amount on any other status.
    const bool moved = status == ExecutionReceiptItemStatus::succeeded;
    return {itemID, order, originalPath, status, reasonCode, reasonText, moved ? actualBytes : 0};
}
