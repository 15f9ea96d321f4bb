#pragma once

#include "StoredWords.h"

// How much care removing an item needs, derived from its evidence. Each screen and the plan text
// choose their own titles; the operation history stores the case name.
enum class ImpactLevel
{
    review,
    caution,
    readOnly
};

template <> struct StoredWords<ImpactLevel>
{
    static constexpr StoredWord<ImpactLevel> table[]{
        {ImpactLevel::review, u"review"},
        {ImpactLevel::caution, u"caution"},
        {ImpactLevel::readOnly, u"readOnly"},
    };
};
