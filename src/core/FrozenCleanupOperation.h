#pragma once

#include "CleanupFileCandidate.h"
#include "OperationPlan.h"

#include <QList>

// A frozen cleanup plan together with what the cleanup executor receives: the selected candidates in
// plan order, so that the n-th candidate is the plan item with `order` n. Made only by the plan
// builder. Plain value, any thread.
struct FrozenCleanupOperation
{
    OperationPlan plan;
    QList<CleanupFileCandidate> executionCandidates;

    bool operator==(const FrozenCleanupOperation &) const = default;
};
