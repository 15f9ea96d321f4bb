/*
 * Builds the wording of a whole receipt in one pass. of() formats the totals, then the status
 * cells, metadata rows and warnings, and hands each item to itemRow(). The enum titles come from
 * domainTitle() and categoryTitle(), while title, symbol and tone of a status come from
 * ReceiptStatusStyle, so a status cell and the item rows with that status agree. Visible and
 * accessible texts are composed separately from the same pieces, so a change of wording has to be
 * considered in both.
 */
#include "ExecutionReceiptText.h"

#include "AccessibleText.h"
#include "DisplayDate.h"
#include "DisplayNumber.h"
#include "ExecutionReceiptCapacityFormatter.h"
#include "ReceiptStatusStyle.h"
#include "UuidText.h"

#include <QCoreApplication>

namespace {

// The context name is the lookup key of the translation catalogue. With no entry under it,
// translate() returns the source text, which here is the Chinese sentence.
QString trExecutionReceiptSummaryView(const char *text)
{
    return QCoreApplication::translate("ExecutionReceiptSummaryView", text);
}

QString bytes(qint64 count)
{
    return ExecutionReceiptCapacityFormatter::string(count);
}

} // namespace

QString ExecutionReceiptText::domainTitle(OperationPlanDomain domain)
{
    // There is no default branch, so the compiler can warn when a new domain has no title. A value
    // outside the cases falls through to the empty text below.
    switch (domain) {
    case OperationPlanDomain::cleanup:
        return QCoreApplication::translate("OperationPlanDomain", "磁盘清理");
    case OperationPlanDomain::uninstall:
        return QCoreApplication::translate("OperationPlanDomain", "应用卸载");
    }
    return {};
}

QString ExecutionReceiptText::categoryTitle(const OperationPlanItemCategory &category)
{
    // Handled as in domainTitle(): a kind without a case yields an empty title, which would leave
    // positionText ending after the dot.
    switch (category.kind()) {
    case OperationPlanItemCategory::Kind::cleanup:
        return QCoreApplication::translate("OperationPlanItemCategory", "清理候选");
    case OperationPlanItemCategory::Kind::residue:
        return QCoreApplication::translate("OperationPlanItemCategory", "卸载残留");
    case OperationPlanItemCategory::Kind::applicationBundle:
        return QCoreApplication::translate("OperationPlanItemCategory", "应用本体");
    }
    return {};
}

ExecutionReceiptText::ItemRow ExecutionReceiptText::itemRow(const ExecutionReceiptItem &item)
{
    const ToneLabel style = ReceiptStatusStyle::of(item.status);
    // The stored order counts from 0 and the shown position from 1, so order 0 becomes "第 1 项".
    const QString position = DisplayNumber::groupedInteger(item.order + 1);
    const QString category = categoryTitle(item.category);
    const QString estimated = bytes(item.estimatedBytes);
    const QString actual = bytes(item.actualBytes);
    const QString code = storedForm(item.reasonCode);

    // Designated initializers must follow the declaration order of ItemRow, so moving a field in
    // the header means moving it here. positionText passes both values to a single arg() call,
    // which replaces the markers together; order 2 in the cleanup category gives "第 3 项 · 清理候选".
    // The accessible name is filled in afterwards from the same formatted strings.
    ItemRow row{
        .id = item.id,
        .statusTitle = style.text,
        .symbol = style.symbol,
        .tone = style.tone,
        .positionText = trExecutionReceiptSummaryView("第 %1 项 · %2").arg(position, category),
        .estimatedText = trExecutionReceiptSummaryView("预计 %1").arg(estimated),
        .actualText = trExecutionReceiptSummaryView("实际 %1").arg(actual),
        .path = item.originalPath,
        .reasonText = item.reasonText,
        .reasonCode = code,
        .accessibleName = {},
    };
    // A reason that ends its sentence is followed by the code without a comma.
    row.accessibleName = AccessibleText::joined({
        trExecutionReceiptSummaryView("第 %1 项").arg(position),
        category,
        style.text,
        trExecutionReceiptSummaryView("路径 %1").arg(item.originalPath),
        trExecutionReceiptSummaryView("预计 %1").arg(estimated),
        trExecutionReceiptSummaryView("实际 %1").arg(actual),
        trExecutionReceiptSummaryView("原因 %1").arg(item.reasonText),
        trExecutionReceiptSummaryView("原因代码 %1").arg(code),
    });
    return row;
}

ExecutionReceiptText ExecutionReceiptText::of(const ExecutionReceipt &receipt)
{
    ExecutionReceiptText text;
    text.expectedBytesText = bytes(receipt.expectedBytes);
    text.succeededBytesText = bytes(receipt.succeededBytes);

    // The enum's case list sets the sequence of the cells, and a status that no item has still
    // gets its cell.
    for (ExecutionReceiptItemStatus status : allCases<ExecutionReceiptItemStatus>()) {
        const ToneLabel style = ReceiptStatusStyle::of(status);
        const qint64 count = receipt.count(status);
        // The values are positional and must match the declaration order of StatusCell. A count of
        // 1234 is shown with the locale's grouping, but QString::number() puts a plain "1234" into
        // the accessible name.
        text.statusCells.append({status, style.text, style.symbol, style.tone, DisplayNumber::groupedInteger(count),
                                 trExecutionReceiptSummaryView("%1 %2 项").arg(style.text, QString::number(count))});
    }

    const auto when = [](const QDateTime &moment) {
        return DisplayDate::abbreviated(moment, DisplayDate::TimeStyle::standard);
    };
    // The sequence here is the sequence on screen, and the last value of a row asks for a
    // monospaced font, used for the two identifiers. The project count is the receipt's own
    // expectedItemCount, not the length of its item list.
    text.metadataRows = {
        {trExecutionReceiptSummaryView("收据 ID"), UuidText::of(receipt.id), true},
        {trExecutionReceiptSummaryView("计划 ID"), UuidText::of(receipt.planID), true},
        {trExecutionReceiptSummaryView("计划领域"), domainTitle(receipt.domain), false},
        {trExecutionReceiptSummaryView("执行开始"), when(receipt.startedAt), false},
        {trExecutionReceiptSummaryView("执行完成"), when(receipt.completedAt), false},
        {trExecutionReceiptSummaryView("计划项目"), trExecutionReceiptSummaryView("%1 项").arg(DisplayNumber::groupedInteger(receipt.expectedItemCount)), false},
        {trExecutionReceiptSummaryView("用户中止"), receipt.wasUserAborted ? trExecutionReceiptSummaryView("是") : trExecutionReceiptSummaryView("否"), false},
    };

    for (ExecutionReceiptWarning warning : receipt.warnings) {
        // A warning without a case here adds no line.
        switch (warning) {
        case ExecutionReceiptWarning::trashSpaceMayNotBeReleasedImmediately:
            text.warningTexts.append(trExecutionReceiptSummaryView("文件仍在废纸篓时占用的空间可能尚未释放，可用空间不会立即完全增加。"));
            break;
        }
    }

    // Rows keep the sequence of the list, while the number in positionText comes from item.order;
    // nothing here sorts one by the other.
    for (const ExecutionReceiptItem &item : receipt.items)
        text.items.append(itemRow(item));
    return text;
}
