#pragma once

#include "CancellationToken.h"
#include "CleanupExecutionProgress.h"
#include "CleanupExecutionReport.h"
#include "CleanupFileCandidate.h"

#include <QFuture>
#include <QList>

#include <functional>

// Receives the run's progress records on the executor's thread; the run waits until it returns, so a
// handler that hops to the UI thread keeps the records in order.
using CleanupExecutionProgressHandler = std::function<void(const CleanupExecutionProgress &)>;

// The move of a frozen cleanup plan's files to the Trash, as the cleanup screen's model holds it. The
// candidates come in plan order with the plan items' ids. Never fails as a whole: every problem
// becomes an item's result. Cancelling the token stops the run before its next item, never in the
// middle of a move.
class CleanupExecuting
{
public:
    virtual ~CleanupExecuting() = default;

    virtual QFuture<CleanupExecutionReport> moveToTrash(QList<CleanupFileCandidate> candidates,
                                                        CancellationToken cancellation,
                                                        CleanupExecutionProgressHandler progress) = 0;
};
