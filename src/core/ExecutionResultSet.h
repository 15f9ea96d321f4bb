#pragma once

#include "ExecutionItemResult.h"
#include "OperationPlanDomain.h"

#include <QDateTime>
#include <QList>

// What an executor reports for one run: its domain, times, whether the user stopped it, and one
// result per item in execution order. Plain value, any thread.
struct ExecutionResultSet
{
    OperationPlanDomain domain = OperationPlanDomain::cleanup;
    QDateTime startedAt;
    QDateTime completedAt;
    bool wasUserAborted = false;
    QList<ExecutionItemResult> items;

    bool operator==(const ExecutionResultSet &) const = default;
};
