#pragma once

#include "StoredWords.h"

// The two kinds of run a plan, a result set and a receipt describe: cleanup of files found by the
// cleanup scan, or uninstall of one application with its residues.
enum class OperationPlanDomain
{
    cleanup,
    uninstall
};

template <> struct StoredWords<OperationPlanDomain>
{
    static constexpr StoredWord<OperationPlanDomain> table[]{
        {OperationPlanDomain::cleanup, u"cleanup"},
        {OperationPlanDomain::uninstall, u"uninstall"},
    };
};
