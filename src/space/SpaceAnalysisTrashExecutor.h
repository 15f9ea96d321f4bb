#pragma once

#include "Clock.h"
#include "SerialExecutor.h"
#include "SpaceAnalysisTrashPlanItem.h"
#include "SpaceAnalysisTrashReceiptItem.h"
#include "TrashMoving.h"

#include <QFuture>
#include <QSet>
#include <QString>

#include <memory>

// Moves one frozen large file to the Trash: the last re-check of the shared safety core, with the
// plan's own scope roots as the allowed roots, immediately before the move, and the move through the
// folder handle that re-check returned (CleanupCandidateTrashMove). Every outcome is a receipt item:
// moved, refused by the re-check, or refused by the system. Looks at no cancellation (the caller
// decides between items) and writes nothing but the move itself.
// Serialised object: its calls run one at a time on its own worker; built once by the composition
// root over the live mover and shared with the manual-trash model.
class SpaceAnalysisTrashExecutor
{
public:
    explicit SpaceAnalysisTrashExecutor(std::shared_ptr<TrashMoving> mover, Clock clock = systemClock());

    QFuture<SpaceAnalysisTrashReceiptItem> move(SpaceAnalysisTrashPlanItem item,
                                                QSet<QString> allowedRootPaths);

    const std::shared_ptr<TrashMoving> &mover() const { return m_mover; }
    // Blocks until the moves asked for so far have ended.
    void waitForIdle() { m_worker.waitForIdle(); }

private:
    SpaceAnalysisTrashReceiptItem run(const SpaceAnalysisTrashPlanItem &item,
                                      const QSet<QString> &allowedRootPaths) const;

    const std::shared_ptr<TrashMoving> m_mover;
    const Clock m_clock;
    SerialExecutor m_worker{QStringLiteral("SpaceAnalysisTrashExecutor")};
};
