#pragma once

#include "SpaceAnalysisTrashPlanItem.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

// The manual move as frozen at the press of the button: the items in the order they were frozen,
// their allocated bytes with each physical file counted once, and the roots the moves may start
// from, which are exactly the items' own scope roots. Held in memory only. Plain value, any thread.
struct SpaceAnalysisTrashPlan
{
    QDateTime frozenAt;
    QList<SpaceAnalysisTrashPlanItem> items;
    qint64 deduplicatedBytes = 0;
    QSet<QString> allowedRootPaths;

    bool operator==(const SpaceAnalysisTrashPlan &) const = default;
};

inline size_t qHash(const SpaceAnalysisTrashPlan &plan, size_t seed = 0)
{
    size_t rootsHash = 0;
    for (const QString &root : plan.allowedRootPaths)
        rootsHash ^= qHash(root);
    return qHashMulti(seed, plan.frozenAt, qHashRange(plan.items.cbegin(), plan.items.cend()),
                      plan.deduplicatedBytes, rootsHash);
}
