#pragma once

#include "StoredWords.h"

// How an item comes back after this flow, derived from its evidence: restored from the Trash by
// hand, restored together with its application bundle, or never processed by this flow. Each screen
// and the plan text choose their own titles; the operation history stores the case name.
enum class Recoverability
{
    trashManual,
    withApplicationBundle,
    notApplicable
};

template <> struct StoredWords<Recoverability>
{
    static constexpr StoredWord<Recoverability> table[]{
        {Recoverability::trashManual, u"trashManual"},
        {Recoverability::withApplicationBundle, u"withApplicationBundle"},
        {Recoverability::notApplicable, u"notApplicable"},
    };
};
