/*
 * Builds the texts for the detail of one history record. The entry point restores the plan and
 * receipt, then takes one of two ways: planText, which calls itemRow for each item, or
 * unavailableText when the detail is not complete or the receipt cannot be rebuilt. The builders
 * work only from the snapshot they are given and share no state. Row titles and fixed phrases are
 * translated, while stored strings are inserted as they are.
 */
#include "OperationHistoryDetailText.h"

#include "DisplayDate.h"
#include "DisplayNumber.h"
#include "ExecutionReceiptCapacityFormatter.h"
#include "OperationHistoryRecordText.h"
#include "UuidText.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString trOperationHistoryDetail(const char *text)
{
    // All texts here share this one context; a phrase looked up under another would not find its
    // translation.
    return QCoreApplication::translate("OperationHistoryDetail", text);
}

QString bytes(qint64 count)
{
    // Capacities of the plan and of its items go through this one formatter, so equal amounts read
    // the same in both places.
    return ExecutionReceiptCapacityFormatter::string(count);
}

QString when(const QDateTime &moment)
{
    return DisplayDate::abbreviated(moment, DisplayDate::TimeStyle::standard);
}

QString itemCount(qsizetype count)
{
    return trOperationHistoryDetail("%1 项").arg(DisplayNumber::groupedInteger(count));
}

} // namespace

OperationHistoryDetailText OperationHistoryDetailText::of(const OperationHistoryRecord &listed)
{
    // The store hands out its records without plan and receipt; they are decoded only for the detail.
    const OperationHistoryRecord record = listed.withDetail();
    OperationHistoryDetailText text;
    // Being marked complete is not enough: the plan and the receipt must also be there, since both
    // are dereferenced below.
    if (record.detailAvailability == OperationHistoryDetailAvailability::complete && record.plan
        && record.receipt) {
        // The plan text is set only once the receipt has been rebuilt, so a plan is not shown
        // without its receipt. If rebuilding fails, control falls through to the unavailable text.
        if (auto receipt = record.receipt->receiptForReadOnlyDisplay()) {
            text.plan = planText(*record.plan);
            text.receipt = std::move(receipt);
            return text;
        }
    }
    // Reached by legacy summaries, by records with a missing part and by complete records whose
    // receipt could not be rebuilt.
    text.unavailable = unavailableText(record);
    return text;
}

OperationHistoryDetailText::Unavailable OperationHistoryDetailText::unavailableText(
    const OperationHistoryRecord &record)
{
    // The legacy state changes only the title; the other three texts are made the same way for
    // every record.
    const bool legacy = record.detailAvailability == OperationHistoryDetailAvailability::legacySummaryOnly;
    // The record's own message goes first, and the general sentence stands in when there is none.
    // The status line needs only the summary counts, so it can be shown without a plan or receipt.
    return {
        legacy ? trOperationHistoryDetail("旧版摘要，详情不可用") : trOperationHistoryDetail("可信详情不可用"),
        record.detailMessage.value_or(trOperationHistoryDetail("没有可验证的冻结计划与执行收据快照。")),
        OperationHistoryRecordText::statusLine(record.summary.statusCounts),
        trOperationHistoryDetail("实际成功处理：%1").arg(OperationHistoryRecordText::succeededBytesText(record)),
    };
}

OperationHistoryDetailText::Plan OperationHistoryDetailText::planText(const OperationHistoryPlanSnapshot &plan)
{
    Plan text;
    // The last field of each row is `monospaced`; here only the plan's ID sets it.
    text.values = {
        {trOperationHistoryDetail("计划 ID"), UuidText::of(plan.id), true},
        {trOperationHistoryDetail("冻结状态"), plan.state, false},
        {trOperationHistoryDetail("创建时间"), when(plan.createdAt), false},
        {trOperationHistoryDetail("冻结时间"), when(plan.frozenAt), false},
        {trOperationHistoryDetail("预计容量"), bytes(plan.estimatedBytes), false},
        {trOperationHistoryDetail("计划项目"), itemCount(plan.items.size()), false},
        {trOperationHistoryDetail("覆盖记录"), itemCount(plan.coverageRecords.size()), false},
    };
    // The number in the title is the size of the list shown below it, so the two must come from
    // the same field.
    text.warningsTitle = trOperationHistoryDetail("计划警告（%1）").arg(DisplayNumber::groupedInteger(plan.warnings.size()));
    text.warnings = plan.warnings;
    text.contextsTitle = trOperationHistoryDetail("扫描上下文（%1）").arg(DisplayNumber::groupedInteger(plan.sourceScanContexts.size()));
    // All three values go into one arg call, so a percent sign with a digit inside a stored rule
    // version is not taken for a place marker.
    for (const auto &context : plan.sourceScanContexts)
        text.contextLines.append(QStringLiteral("%1 · %2 · %3")
                                     .arg(UuidText::of(context.id), when(context.startedAt), context.ruleVersion));
    for (const auto &coverage : plan.coverageRecords) {
        // The initialisers follow the field order of CoverageCard: heading, path, counts. All are
        // strings, so a swap would compile unnoticed.
        text.coverageCards.append({
            QStringLiteral("%1 · %2 · %3").arg(coverage.scanner, coverage.phase, coverage.status),
            coverage.targetPath.value_or(coverage.rootPath),
            trOperationHistoryDetail("问题 %1 · 权限 %2 · 保留样本 %3 · 省略 %4")
                .arg(QString::number(coverage.issueCount), QString::number(coverage.accessIssueCount),
                     QString::number(coverage.retainedIssueSampleCount),
                     QString::number(coverage.omittedIssueCount)),
        });
    }
    // The plan is const and its stored order is kept; only this copy is sorted.
    QList<OperationHistoryPlanItemSnapshot> items = plan.items;
    // Sorting must come before the rows are made, because the rows are appended in list order.
    // Items stored with orders 2, 0, 1 are shown as 0, 1, 2.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &left, const auto &right) { return left.order < right.order; });
    for (const auto &item : items)
        text.items.append(itemRow(item));
    return text;
}

OperationHistoryDetailText::ItemRow OperationHistoryDetailText::itemRow(const OperationHistoryPlanItemSnapshot &item)
{
    const auto &identity = item.identity;
    const auto &evidence = item.evidence;
    ItemRow row;
    row.id = item.id;
    // The stored order counts from zero and the text from one, so order 0 reads as item 1. The
    // number comes from the item's order and not its place in the list, so a gap in the orders
    // shows as a gap here.
    row.positionText =
        trOperationHistoryDetail("第 %1 项 · %2").arg(DisplayNumber::groupedInteger(item.order + 1), item.category.title());
    row.path = identity.originalPath;
    row.estimatedText = trOperationHistoryDetail("预计 %1").arg(bytes(item.estimatedBytes));
    // The rows are shown in this order. Identifiers, paths, codes and raw numbers are monospaced,
    // while states and explanations are not. The two capacities here are exact byte counts, unlike
    // the formatted estimate above. A missing bundle identifier keeps its row and shows a dash.
    row.values = {
        {trOperationHistoryDetail("项目 ID"), item.id, true},
        {trOperationHistoryDetail("计划状态"), item.state, false},
        {trOperationHistoryDetail("扫描根目录"), identity.scanRootPath, true},
        {trOperationHistoryDetail("项目类型"), identity.itemType, false},
        {trOperationHistoryDetail("设备 / inode"),
         QStringLiteral("%1 / %2").arg(QString::number(identity.deviceID), QString::number(identity.inode)), true},
        {trOperationHistoryDetail("分配 / 逻辑容量"),
         QStringLiteral("%1 / %2 bytes")
             .arg(QString::number(identity.allocatedBytes), QString::number(identity.logicalBytes)),
         true},
        {trOperationHistoryDetail("修改时间戳"),
         QStringLiteral("%1.%2").arg(QString::number(identity.modifiedSeconds),
                                     QString::number(identity.modifiedNanoseconds)),
         true},
        {QStringLiteral("Bundle ID"), identity.bundleIdentifier.value_or(QStringLiteral("—")), true},
        {trOperationHistoryDetail("安全边界"), item.safetyBoundary, true},
        {trOperationHistoryDetail("规则代码"), evidence.reasonCode, true},
        {trOperationHistoryDetail("规则版本"), evidence.ruleVersion, true},
        {trOperationHistoryDetail("范围 ID"), evidence.scopeID, true},
        {trOperationHistoryDetail("判定依据"), evidence.reasonText, false},
        {trOperationHistoryDetail("影响"), evidence.impactText, false},
        {trOperationHistoryDetail("恢复语义"), evidence.recoverability, false},
    };
    // This row comes last and exists only when the item has a parent application; otherwise it is
    // left out rather than shown with a dash.
    if (const auto &parent = item.parentApplication)
        row.values.append({trOperationHistoryDetail("所属应用"),
                           QStringLiteral("%1 · %2 · %3").arg(parent->name, parent->bundleIdentifier, parent->path),
                           false});
    return row;
}
