#pragma once

#include "CleanupExecuting.h"
#include "Clock.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"
#include "TrashMoving.h"

#include <QSet>
#include <QStringList>

#include <memory>

// Carries out a frozen cleanup plan: for each candidate, in plan order, the last re-check
// (ExecutionSafetyCore::validateCleanup) immediately before the move, then the move to the Trash
// through the folder handle that the re-check returned, of the identity the re-check saw, so that
// what moves is what was checked; an entry swapped in between is skipped as `identityChanged`. Never
// deletes, never retries; a failed item never stops the run; the user's stop is honoured between
// items and turns the rest into one aborted item followed by not-executed ones. Progress is reported
// before the first item and after every `progressBatchSize` items and the last.
// Serialised object: one run at a time on its own worker; its fields never change after construction.
class TrashCleanupExecutor final : public CleanupExecuting
{
public:
    // The screen's executor: the four cleanup roots of `locations`, a report every 25 items, and the
    // user's Trash of `locations`.
    explicit TrashCleanupExecutor(const StandardLocations &locations = StandardLocations::live(),
                                  int progressBatchSize = 25,
                                  std::shared_ptr<TrashMoving> trashMover = nullptr,
                                  Clock clock = systemClock());
    // `homeTrashDirectory` is the home Trash nothing may be taken from (nor from any volume's Trash
    // folder); empty for the live one.
    TrashCleanupExecutor(QSet<QString> allowedRootPaths, int progressBatchSize,
                         std::shared_ptr<TrashMoving> trashMover, Clock clock = systemClock(),
                         QString homeTrashDirectory = {});

    // The standardised roots of the four cleanup locations, in location order: the user's caches,
    // logs, crash reports and Downloads.
    static QStringList defaultAllowedRoots(const StandardLocations &locations);

    QFuture<CleanupExecutionReport> moveToTrash(QList<CleanupFileCandidate> candidates,
                                                CancellationToken cancellation,
                                                CleanupExecutionProgressHandler progress) override;

    const QSet<QString> &allowedRootPaths() const { return m_allowedRootPaths; }
    int progressBatchSize() const { return m_progressBatchSize; }

private:
    CleanupExecutionReport run(const QList<CleanupFileCandidate> &candidates,
                               const CancellationToken &cancellation,
                               const CleanupExecutionProgressHandler &progress) const;

    const QSet<QString> m_allowedRootPaths;
    const int m_progressBatchSize;
    const std::shared_ptr<TrashMoving> m_trashMover;
    const QString m_homeTrashDirectory;
    const Clock m_clock;
    SerialExecutor m_worker{QStringLiteral("TrashCleanupExecutor")};
};
