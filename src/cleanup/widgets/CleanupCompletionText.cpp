/*
 * Reads a finished run's receipt into the card's wording, tint, emblem and Trash button. Each is
 * decided on its own from the abort flag and the counts, so they can stress different things: an
 * aborted run with a failed item has the stop emblem and the danger tint.
 */
#include "CleanupCompletionText.h"

#include "DisplayNumber.h"

#include <QCoreApplication>

namespace {

QString trCleanupCompletionCard(const char *text)
{
    return QCoreApplication::translate("CleanupCompletionCard", text);
}

} // namespace

CleanupCompletionText CleanupCompletionText::of(const ExecutionReceipt &receipt)
{
    CleanupCompletionText text;
    // Order matters: an abort wins over any count, and zero successes must be caught before the
    // partial case. Without an abort, 7 moved of 10 planned reads as partly handled.
    if (receipt.wasUserAborted)
        text.title = trCleanupCompletionCard("清理已按用户请求中止");
    else if (receipt.succeededCount == 0)
        text.title = trCleanupCompletionCard("清理完成，没有项目成功处理");
    else if (receipt.succeededCount < receipt.expectedItemCount)
        text.title = trCleanupCompletionCard("清理完成，部分项目未处理");
    else
        text.title = trCleanupCompletionCard("清理完成");

    text.detail = receipt.succeededCount != 0
                      ? trCleanupCompletionCard("计划 %1 项，成功移入废纸篓 %2 项。")
                            .arg(DisplayNumber::groupedInteger(receipt.expectedItemCount),
                                 DisplayNumber::groupedInteger(receipt.succeededCount))
                      : trCleanupCompletionCard("没有项目移入废纸篓。下方收据逐项说明失败、跳过、中止或未执行原因。");

    // Aborted items are the expected trail of a stop and take no part in the tint.
    if (receipt.count(ExecutionReceiptItemStatus::failed) >= 1)
        text.tone = ThemeTone::danger;
    else if (receipt.wasUserAborted || receipt.count(ExecutionReceiptItemStatus::skipped) >= 1
             || receipt.count(ExecutionReceiptItemStatus::notExecuted) >= 1)
        text.tone = ThemeTone::warning;
    else
        text.tone = ThemeTone::healthy;

    if (receipt.wasUserAborted)
        text.emblemSymbol = QStringLiteral("stop.fill");
    else if (receipt.succeededCount == receipt.expectedItemCount)
        text.emblemSymbol = QStringLiteral("checkmark");
    else
        text.emblemSymbol = QStringLiteral("exclamationmark");

    // Same condition as the detail sentence, so an aborted run that moved 3 items still offers the
    // Trash.
    text.canOpenTrash = receipt.succeededCount != 0;
    return text;
}
