#pragma once

#include "ExecutionItemResult.h"
#include "OperationPlanDomain.h"
#include "OperationPlanItemCategory.h"
#include "StoredWords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QtGlobal>

// The one warning every receipt carries: moved items sit in the Trash, so their space may not come
// back at once.
enum class ExecutionReceiptWarning
{
    trashSpaceMayNotBeReleasedImmediately
};

template <> struct StoredWords<ExecutionReceiptWarning>
{
    static constexpr StoredWord<ExecutionReceiptWarning> table[]{
        {ExecutionReceiptWarning::trashSpaceMayNotBeReleasedImmediately,
         u"trashSpaceMayNotBeReleasedImmediately"},
    };
};

// One planned item's verified outcome: the plan's id, order, path, category and estimate with the
// executor's status, code, reason text (unchanged) and moved bytes.
struct ExecutionReceiptItem
{
    QString id;
    qint64 order = 0;
    QString originalPath;
    OperationPlanItemCategory category = OperationPlanItemCategory::applicationBundle();
    qint64 estimatedBytes = 0;
    ExecutionReceiptItemStatus status = ExecutionReceiptItemStatus::notExecuted;
    ExecutionResultReasonCode reasonCode = ExecutionResultReasonCode::unknownExecutorResult;
    QString reasonText;
    qint64 actualBytes = 0;

    bool operator==(const ExecutionReceiptItem &) const = default;
};

// The verified outcome of one run: every planned item has exactly one result, in plan order, on the
// planned path, with agreeing status, code and bytes. Made by ExecutionReceiptBuilder; the history
// also rebuilds one member-wise for read-only display. Plain value, any thread.
struct ExecutionReceipt
{
    QUuid id;
    QUuid planID;
    OperationPlanDomain domain = OperationPlanDomain::cleanup;
    QDateTime startedAt;
    QDateTime completedAt;
    qint64 expectedItemCount = 0;
    qint64 expectedBytes = 0;
    qint64 succeededCount = 0;
    qint64 succeededBytes = 0;
    bool wasUserAborted = false;
    QList<ExecutionReceiptItem> items;
    QList<ExecutionReceiptWarning> warnings;

    // The number of items with the given status.
    qint64 count(ExecutionReceiptItemStatus status) const;

    bool operator==(const ExecutionReceipt &) const = default;
};
