#pragma once

#include "CleanupExecuting.h"
#include "DiskScanning.h"

#include <QList>
#include <QPromise>

#include <memory>

// A scanner whose scans finish only when the test says so, with the report the test gives.
// Confined to the test's thread.
class ScriptedDiskScanner final : public DiskScanning
{
public:
    struct Call
    {
        std::shared_ptr<QPromise<CleanupScanReport>> promise;
        CancellationToken cancellation;
        CleanupScanProgressHandler progress;
    };

    QFuture<CleanupScanReport> scan(CancellationToken cancellation, CleanupScanProgressHandler progress) override
    {
        auto promise = std::make_shared<QPromise<CleanupScanReport>>();
        promise->start();
        m_calls.append({promise, std::move(cancellation), std::move(progress)});
        return promise->future();
    }

    void finish(qsizetype index, const CleanupScanReport &report)
    {
        m_calls[index].promise->addResult(report);
        m_calls[index].promise->finish();
    }

    QList<Call> &calls() { return m_calls; }

private:
    QList<Call> m_calls;
};

// An executor whose runs finish only when the test says so. finishMovingAll() reports every candidate
// moved, as the live executor does when nothing is wrong; a run is "cancelled" only if the test says
// the stop reached the executor. Confined to the test's thread.
class ScriptedCleanupExecutor final : public CleanupExecuting
{
public:
    struct Call
    {
        QList<CleanupFileCandidate> candidates;
        std::shared_ptr<QPromise<CleanupExecutionReport>> promise;
        CancellationToken cancellation;
        CleanupExecutionProgressHandler progress;
    };

    QFuture<CleanupExecutionReport> moveToTrash(QList<CleanupFileCandidate> candidates,
                                                CancellationToken cancellation,
                                                CleanupExecutionProgressHandler progress) override
    {
        auto promise = std::make_shared<QPromise<CleanupExecutionReport>>();
        promise->start();
        m_calls.append({std::move(candidates), promise, std::move(cancellation), std::move(progress)});
        return promise->future();
    }

    static CleanupExecutionReport allMoved(const QList<CleanupFileCandidate> &candidates, const QDateTime &start)
    {
        CleanupExecutionReport report;
        report.startedAt = start;
        report.finishedAt = start.addSecs(1);
        for (qsizetype index = 0; index < candidates.size(); ++index) {
            const CleanupFileCandidate &candidate = candidates[index];
            report.requestedCount += 1;
            report.requestedBytes += candidate.allocatedBytes();
            report.movedCount += 1;
            report.movedBytes += candidate.allocatedBytes();
            report.itemResults.append({candidate.id(), index, candidate.path(),
                                       ExecutionReceiptItemStatus::succeeded,
                                       ExecutionResultReasonCode::movedToTrash,
                                       QStringLiteral("已移到废纸篓"), candidate.allocatedBytes()});
        }
        return report;
    }

    void finish(qsizetype index, const CleanupExecutionReport &report)
    {
        m_calls[index].promise->addResult(report);
        m_calls[index].promise->finish();
    }

    QList<Call> &calls() { return m_calls; }

private:
    QList<Call> m_calls;
};
