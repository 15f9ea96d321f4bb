#pragma once

#include "CancellationToken.h"
#include "UninstallExecutionReport.h"
#include "UninstallItemCandidate.h"
#include "UninstallProgress.h"

#include <QFuture>
#include <QList>

#include <functional>

// Receives the run's progress on the executor's thread; the run waits until it returns, so a
// handler that hops to the UI thread keeps the values in order.
using UninstallProgressHandler = std::function<void(const UninstallProgress &)>;

// The move of a frozen uninstall plan's items to the Trash, as the uninstaller's model holds it: the
// bundle first, then the chosen leftovers, in plan order. Never fails as a whole: every problem
// becomes an item's result. Cancelling the token stops the run before its next item, never in the
// middle of a move.
class UninstallExecuting
{
public:
    virtual ~UninstallExecuting() = default;

    virtual QFuture<UninstallExecutionReport> moveToTrash(QList<UninstallItemCandidate> candidates,
                                                          CancellationToken cancellation,
                                                          UninstallProgressHandler progress) = 0;
};
