#pragma once

#include "ExecutionItemResult.h"
#include "ExecutionValidationFailure.h"

#include <QString>
#include <QtGlobal>

// The status, result code and sentence every Trash executor gives an item for the outcomes they
// share: moved, refused by the last re-check, a failed move, the user's stop seen at the item and an
// item after the stopped one. Written once here so that a receipt reads the same whichever executor
// made it. Plain value, any thread.
struct ExecutionItemOutcome
{
    ExecutionReceiptItemStatus status = ExecutionReceiptItemStatus::notExecuted;
    ExecutionResultReasonCode reasonCode = ExecutionResultReasonCode::unknownExecutorResult;
    QString reasonText;

    // `succeeded` / `movedToTrash`: "已通过执行前安全复验并移入废纸篓。"
    static ExecutionItemOutcome movedToTrash();
    // `skipped` with the re-check's code and text.
    static ExecutionItemOutcome skipped(const ExecutionValidationFailure &refusal);
    // `failed` with the code and text of a refused move (ExecutionSafetyCore::moveFailure).
    static ExecutionItemOutcome failed(const ExecutionValidationFailure &failure);
    // `aborted` / `userCancelledAtBoundary`: "执行边界观察到用户取消，本项目没有尝试。"
    static ExecutionItemOutcome cancelledAtBoundary();
    // `notExecuted` / `notExecutedAfterUserCancellation`: "因前序用户中止，本项目没有执行。"
    static ExecutionItemOutcome notExecutedAfterCancellation();

    // The item's result with this outcome; `actualBytes` counts only for a moved item.
    ExecutionItemResult resultFor(const QString &itemID, qint64 order, const QString &originalPath,
                                  qint64 actualBytes = 0) const;
};
