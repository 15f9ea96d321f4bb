#pragma once

#include "ExecutionReceipt.h"
#include "OperationHistoryRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the read-only detail of one history record shows, as text: either the frozen plan with the
// receipt rebuilt for display, or the reason no trusted detail exists. String fields of the snapshots
// are shown verbatim; identity numbers as plain decimals. Built afresh for each record. Pure; any
// thread.
struct OperationHistoryDetailText
{
    struct ValueRow
    {
        QString title;
        QString value;
        bool monospaced = false;
    };

    struct CoverageCard
    {
        // scanner · phase · status
        QString heading;
        // The target path when there is one, else the root path.
        QString path;
        // "问题 n · 权限 n · 保留样本 n · 省略 n", plain integers.
        QString counts;
    };

    struct ItemRow
    {
        QString id;
        // "第 1 项 · 清理候选".
        QString positionText;
        QString path;
        // "预计 " and the capacity text.
        QString estimatedText;
        QList<ValueRow> values;
    };

    struct Plan
    {
        QList<ValueRow> values;
        // "计划警告（n）"; the warnings verbatim, in stored order.
        QString warningsTitle;
        QStringList warnings;
        // "扫描上下文（n）"; one line per scan context.
        QString contextsTitle;
        QStringList contextLines;
        QList<CoverageCard> coverageCards;
        // Ascending by order; equal orders keep their stored order.
        QList<ItemRow> items;
    };

    struct Unavailable
    {
        // "旧版摘要，详情不可用" or "可信详情不可用".
        QString title;
        QString message;
        QString statusLine;
        // "实际成功处理：" and the capacity text.
        QString succeededText;
    };

    // Exactly one of `plan` (with `receipt`) and `unavailable` is set.
    std::optional<Plan> plan;
    std::optional<ExecutionReceipt> receipt;
    std::optional<Unavailable> unavailable;

    static OperationHistoryDetailText of(const OperationHistoryRecord &record);

    static Plan planText(const OperationHistoryPlanSnapshot &plan);
    static ItemRow itemRow(const OperationHistoryPlanItemSnapshot &item);
    static Unavailable unavailableText(const OperationHistoryRecord &record);
};
