#pragma once

#include "OperationPlan.h"
#include "UninstallItemCandidate.h"

#include <QList>

// A frozen uninstall plan together with what the uninstall executor receives: the application bundle
// first, then its residues in plan order, so that the n-th candidate is the plan item with `order` n.
// Made only by the plan builder. Plain value, any thread.
struct FrozenUninstallOperation
{
    OperationPlan plan;
    QList<UninstallItemCandidate> executionCandidates;

    bool operator==(const FrozenUninstallOperation &) const = default;
};
