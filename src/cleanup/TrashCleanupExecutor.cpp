/*
 * Moves a list of cleanup candidates to the Trash one at a time and accounts for each of them in a
 * report. The public call queues the work on the object's worker, where the run checks for
 * cancellation, hands the candidate to CleanupCandidateTrashMove and files the outcome as moved or
 * failed. Progress records are built from the same report that is returned at the end, so their
 * totals agree with the results gathered so far.
 */
#include "TrashCleanupExecutor.h"

#include "CleanupCandidateTrashMove.h"
#include "ExecutionItemOutcome.h"
#include "SaturatingSum.h"
#include "ScanLocation.h"
#include "StandardizedPath.h"
#include "SystemTrashMover.h"

#include <QCoreApplication>

namespace {

QString reviewingText()
{
    return QCoreApplication::translate("TrashCleanupExecutor", "正在复核所选文件");
}

QSet<QString> rootSet(const QStringList &roots)
{
    return QSet<QString>(roots.cbegin(), roots.cend());
}

// The byte count stays 0 unless the caller passes one, which only the success branch does.
ExecutionItemResult resultFor(const CleanupFileCandidate &candidate, qint64 order,
                              const ExecutionItemOutcome &outcome, qint64 bytes = 0)
{
    return outcome.resultFor(candidate.id(), order, candidate.path(), bytes);
}

} // namespace

// A null mover is replaced by the system one, built on the same Trash directory that is passed on
// as the home Trash.
TrashCleanupExecutor::TrashCleanupExecutor(const StandardLocations &locations, int progressBatchSize,
                                           std::shared_ptr<TrashMoving> trashMover, Clock clock)
    : TrashCleanupExecutor(rootSet(defaultAllowedRoots(locations)), progressBatchSize,
                           trashMover ? std::move(trashMover)
                                      : std::make_shared<SystemTrashMover>(locations.trashDirectory()),
                           std::move(clock), locations.trashDirectory())
{
}

// A negative batch size becomes 0, which turns off the periodic reports but not the one after the
// last item. The mover must not be null here, since run dereferences it.
TrashCleanupExecutor::TrashCleanupExecutor(QSet<QString> allowedRootPaths, int progressBatchSize,
                                           std::shared_ptr<TrashMoving> trashMover, Clock clock,
                                           QString homeTrashDirectory)
    : m_allowedRootPaths(std::move(allowedRootPaths)), m_progressBatchSize(qMax(0, progressBatchSize)),
      m_trashMover(std::move(trashMover)),
      m_homeTrashDirectory(homeTrashDirectory.isEmpty() ? StandardLocations::live().trashDirectory()
                                                        : std::move(homeTrashDirectory)),
      m_clock(std::move(clock))
{
}

QStringList TrashCleanupExecutor::defaultAllowedRoots(const StandardLocations &locations)
{
    QStringList roots;
    for (const ScanLocation &location : ScanLocation::defaultLocations(locations))
        roots.append(StandardizedPath::of(location.rootPath));
    return roots;
}

QFuture<CleanupExecutionReport> TrashCleanupExecutor::moveToTrash(QList<CleanupFileCandidate> candidates,
                                                                  CancellationToken cancellation,
                                                                  CleanupExecutionProgressHandler progress)
{
    // The task owns its arguments but reaches the fields through this, so the executor has to
    // exist for as long as the task runs.
    return m_worker.run([this, candidates = std::move(candidates), cancellation = std::move(cancellation),
                         progress = std::move(progress)] { return run(candidates, cancellation, progress); });
}

CleanupExecutionReport TrashCleanupExecutor::run(const QList<CleanupFileCandidate> &candidates,
                                                 const CancellationToken &cancellation,
                                                 const CleanupExecutionProgressHandler &progress) const
{
    CleanupExecutionReport report;
    report.startedAt = m_clock();
    report.requestedCount = candidates.size();
    for (const CleanupFileCandidate &candidate : candidates)
        report.requestedBytes = SaturatingSum::add(report.requestedBytes, candidate.allocatedBytes());
    // Captures the report by reference, so every call sends the moved bytes and failure count as
    // they stand at that moment.
    const auto publish = [&](const QString &currentPath, qint64 completed) {
        if (progress)
            progress({currentPath, completed, report.requestedCount, report.movedBytes,
                      qint64(report.failures.size())});
    };
    // With no item started yet, a status text takes the place of the path; for an empty list this
    // is the only progress record.
    publish(reviewingText(), 0);

    for (qsizetype k = 0; k < candidates.size(); ++k) {
        const CleanupFileCandidate &candidate = candidates.at(k);
        // Every candidate still gets exactly one result: with five candidates and a stop seen at k
        // = 2, items 0 and 1 keep their outcomes, item 2 is cancelled at the boundary, and 3 and 4
        // are marked not executed. None of these three is added to the failures.
        if (cancellation.isCancelled()) {
            report.itemResults.append(resultFor(candidate, k, ExecutionItemOutcome::cancelledAtBoundary()));
            for (qsizetype later = k + 1; later < candidates.size(); ++later)
                report.itemResults.append(resultFor(candidates.at(later), later,
                                                    ExecutionItemOutcome::notExecutedAfterCancellation()));
            report.cancelled = true;
            break;
        }

        // Made for each item: the first move may be the one that creates the home Trash.
        const TrashFolderRule trashFolders(m_homeTrashDirectory);
        const ExecutionItemOutcome outcome =
            CleanupCandidateTrashMove::run(candidate, m_allowedRootPaths, *m_trashMover, trashFolders);
        if (outcome.status == ExecutionReceiptItemStatus::succeeded) {
            ++report.movedCount;
            report.movedBytes = SaturatingSum::add(report.movedBytes, candidate.allocatedBytes());
            report.itemResults.append(resultFor(candidate, k, outcome, candidate.allocatedBytes()));
        } else {
            // A failure goes into both lists, and the loop carries on with the next candidate.
            report.failures.append({candidate.path(), outcome.reasonText});
            report.itemResults.append(resultFor(candidate, k, outcome));
        }

        const qint64 processed = k + 1;
        // The test for a positive size comes first because a remainder by 0 is undefined. With 60
        // candidates and a size of 25, reports follow items 25, 50 and 60.
        const bool batchEnds = m_progressBatchSize > 0 && processed % m_progressBatchSize == 0;
        // A stop that arrives during an item silences its progress record, but its result is
        // already in the report.
        if ((batchEnds || processed == candidates.size()) && !cancellation.isCancelled())
            publish(candidate.path(), processed);
    }

    report.finishedAt = m_clock();
    return report;
}
