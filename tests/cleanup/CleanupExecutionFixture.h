#pragma once

#include "CleanupExecuting.h"
#include "ExecutionReceiptBuilder.h"
#include "OperationPlan.h"

#include <QMutex>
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

// Runs a trash-cli tool (trash-list, trash-restore) to its end with `input` on its standard input and
// gives back what it printed; a failing run fails the test.
QString runTrashTool(const QString &program, const QStringList &arguments, const QByteArray &input = {});

} // namespace CleanupExecutionFixture

// Collects the progress records that the executor sends from its worker.
class ProgressLog
{
public:
    CleanupExecutionProgressHandler handler()
    {
        return [this](const CleanupExecutionProgress &record) {
            const QMutexLocker locker(&m_lock);
            m_records.append(record);
        };
    }
    QList<CleanupExecutionProgress> records() const
    {
        const QMutexLocker locker(&m_lock);
        return m_records;
    }

private:
    mutable QMutex m_lock;
    QList<CleanupExecutionProgress> m_records;
};
