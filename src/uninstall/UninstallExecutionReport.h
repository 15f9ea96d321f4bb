#pragma once

#include "ExecutionItemResult.h"
#include "UninstallFailure.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

// What one uninstall run did: the application's name ("未知应用" without items) and bundle
// identifier from the first item, the items handed in and moved (the bundle included) with the moved
// items' allocated bytes, whether the bundle reached the Trash, the failures in item order, whether
// the user's stop was observed before an item, the run's times, and exactly one result per item in
// item order for the receipt. Plain value, any thread.
struct UninstallExecutionReport
{
    QString applicationName;
    QString bundleIdentifier;
    int requestedCount = 0;
    int movedCount = 0;
    qint64 movedBytes = 0;
    bool applicationMoved = false;
    QList<UninstallFailure> failures;
    bool cancelled = false;
    QDateTime startedAt;
    QDateTime finishedAt;
    QList<ExecutionItemResult> itemResults;
};
