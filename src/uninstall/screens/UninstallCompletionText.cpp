/*
 * Derives the completion card from a receipt by two separate rules. The first item alone decides
 * the symbol, the title and offersReturn, while the counts over the receipt decide the tone. A
 * moved application with one failed leftover therefore shows the checkmark together with the
 * danger tone.
 */
#include "UninstallCompletionText.h"

#include "UninstallScreenNumbers.h"

#include <QCoreApplication>

namespace {

QString trCompletionCard(const char *text)
{
    return QCoreApplication::translate("UninstallCompletionCard", text);
}

} // namespace

UninstallCompletionText UninstallCompletionText::of(const ExecutionReceipt &receipt,
                                                    const QString &applicationName,
                                                    const QString &historySaveWarning)
{
    UninstallCompletionText text;
    // The first item stands for the application itself, so whoever builds the receipt must put it
    // first. An empty receipt counts as not moved, and the isEmpty() test has to precede first().
    text.applicationMoved =
        !receipt.items.isEmpty() && receipt.items.first().status == ExecutionReceiptItemStatus::succeeded;
    if (text.applicationMoved) {
        const QString name = applicationName.isEmpty() ? trCompletionCard("应用") : applicationName;
        text.symbol = QStringLiteral("checkmark.circle.fill");
        text.title = trCompletionCard("%1 已移到废纸篓").arg(name);
    } else {
        text.symbol = QStringLiteral("exclamationmark.triangle.fill");
        text.title = trCompletionCard("应用本体已保留");
    }
    text.offersReturn = !text.applicationMoved;
    text.detail = trCompletionCard("计划 %1 项，成功移入废纸篓 %2 项。")
                      .arg(UninstallScreenNumbers::count(receipt.expectedItemCount),
                           UninstallScreenNumbers::count(receipt.succeededCount));

    // A failure outranks the rest. Of 5 expected items, 4 succeeded and 1 failed gives danger, 4
    // succeeded and none failed gives warning, and all 5 gives healthy unless the user aborted.
    if (receipt.count(ExecutionReceiptItemStatus::failed) >= 1)
        text.tone = ThemeTone::danger;
    else if (receipt.wasUserAborted || receipt.succeededCount < receipt.expectedItemCount)
        text.tone = ThemeTone::warning;
    else
        text.tone = ThemeTone::healthy;

    // A failed save only adds this line; the title and the tone stay as the receipt set them.
    if (!historySaveWarning.isEmpty())
        text.historyWarningLine =
            trCompletionCard("处理已完成，但本地记录保存失败：%1").arg(historySaveWarning);
    return text;
}
