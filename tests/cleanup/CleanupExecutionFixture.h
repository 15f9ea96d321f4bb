#pragma once

#include "CleanupExecuting.h"
#include "ExecutionReceiptBuilder.h"
#include "OperationPlan.h"
#include "ProgressRecorder.h"
#include "TrashTool.h"

#include <QStringList>

#include <limits>

// Helpers shared by the cleanup executor's tests: the plan that the plan builder would freeze for a
// list of candidates (ids, order, paths, categories and estimates are what the receipt builder
// compares), the run's results as the view model hands them on, and a thread-safe progress log.
namespace CleanupExecutionFixture {

OperationPlan planFor(const QList<CleanupFileCandidate> &candidates, const QDateTime &frozenAt);

ExecutionResultSet resultSetOf(const CleanupExecutionReport &report);

// Runs the executor and waits for its report with the event loop turning.
CleanupExecutionReport runToEnd(CleanupExecuting &executor, const QList<CleanupFileCandidate> &candidates,
                                const CancellationToken &cancellation = {},
                                const CleanupExecutionProgressHandler &progress = {});

} // namespace CleanupExecutionFixture

// Collects the progress records that the executor sends from its worker.
using ProgressLog = ProgressRecorder<CleanupExecutionProgress>;
