#pragma once

#include "CleanupFailure.h"
#include "ExecutionItemResult.h"

#include <QDateTime>
#include <QList>
#include <QtGlobal>

// What one cleanup run did: the candidates handed over and their allocated bytes, how many moved and
// their bytes (both totals stay at the 64-bit limit rather than wrap), one failure per item whose
// re-check or move failed (in handling order; items left undone after a stop are not failures),
// whether the user's stop ended the run, its times, and one result per planned item in plan order
// for the receipt. Plain value, any thread.
struct CleanupExecutionReport
{
    qint64 requestedCount = 0;
    qint64 requestedBytes = 0;
    qint64 movedCount = 0;
    qint64 movedBytes = 0;
    QList<CleanupFailure> failures;
    bool cancelled = false;
    QDateTime startedAt;
    QDateTime finishedAt;
    QList<ExecutionItemResult> itemResults;
};
