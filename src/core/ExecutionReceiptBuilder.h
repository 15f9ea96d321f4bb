#pragma once

#include "ExecutionReceipt.h"
#include "ExecutionReceiptBuildError.h"
#include "ExecutionResultSet.h"
#include "OperationPlan.h"

#include <QUuid>

#include <expected>

// Turns an executor's results into a verified receipt by checking them against the frozen plan:
// the same domain, a start not before the freeze, one result per planned item in plan order on the
// planned path, status and code that belong together, bytes that agree with the plan, a consistent
// cancellation sequence and, for an uninstall, residues that respect the application-first rule. The
// first disagreement is returned as the error; results are never repaired or reordered. Pure: no
// clock, no disk, no state; any thread.
struct ExecutionReceiptBuilder
{
    std::expected<ExecutionReceipt, ExecutionReceiptBuildError>
    build(const OperationPlan &plan, const ExecutionResultSet &resultSet, const QUuid &receiptID) const;
};
