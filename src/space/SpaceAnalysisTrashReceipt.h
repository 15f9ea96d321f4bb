#pragma once

#include "SpaceAnalysisTrashReceiptItem.h"

#include <QDateTime>
#include <QList>

// The receipt of one manual move: one item per frozen item, in plan order, and whether the user's
// stop left any item not executed. Lives in memory until the user clears it. Plain value, any thread.
struct SpaceAnalysisTrashReceipt
{
    QDateTime planFrozenAt;
    QDateTime startedAt;
    QDateTime finishedAt;
    QList<SpaceAnalysisTrashReceiptItem> items;
    bool cancelled = false;

    qsizetype movedCount() const;
    // The bytes of the moved items only; a sum past the 64-bit limit stays at the limit.
    qint64 movedBytes() const;

    bool operator==(const SpaceAnalysisTrashReceipt &) const = default;
};

inline size_t qHash(const SpaceAnalysisTrashReceipt &receipt, size_t seed = 0)
{
    return qHashMulti(seed, receipt.planFrozenAt, receipt.startedAt, receipt.finishedAt,
                      qHashRange(receipt.items.cbegin(), receipt.items.cend()), receipt.cancelled);
}
