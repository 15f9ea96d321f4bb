/*
 * Maps a receipt item status to its translated title, symbol name and tone through a single
 * switch, keeping no state between calls.
 */
#include "ReceiptStatusStyle.h"

#include <QCoreApplication>

namespace ReceiptStatusStyle {

ToneLabel of(ExecutionReceiptItemStatus status)
{
    // There is no default case, so a compiler with switch warnings on can point out an enumerator
    // added without a style.
    switch (status) {
    case ExecutionReceiptItemStatus::succeeded:
        return {QCoreApplication::translate("ExecutionReceiptItemStatus", "成功"),
                QStringLiteral("checkmark.circle.fill"), ThemeTone::healthy};
    case ExecutionReceiptItemStatus::failed:
        return {QCoreApplication::translate("ExecutionReceiptItemStatus", "失败"), QStringLiteral("xmark.octagon.fill"),
                ThemeTone::danger};
    case ExecutionReceiptItemStatus::skipped:
        return {QCoreApplication::translate("ExecutionReceiptItemStatus", "已跳过"), QStringLiteral("shield.slash.fill"),
                ThemeTone::warning};
    // Shares the warning tone with skipped items, so only the title and symbol tell the two apart.
    case ExecutionReceiptItemStatus::aborted:
        return {QCoreApplication::translate("ExecutionReceiptItemStatus", "中止"), QStringLiteral("stop.circle.fill"),
                ThemeTone::warning};
    case ExecutionReceiptItemStatus::notExecuted:
        return {QCoreApplication::translate("ExecutionReceiptItemStatus", "未执行"), QStringLiteral("minus.circle.fill"),
                ThemeTone::secondary};
    }
    // Reached only by a value outside the enumerators; the label then has no text or symbol and
    // the secondary tone.
    return {};
}

} // namespace ReceiptStatusStyle
