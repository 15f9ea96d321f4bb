#pragma once

#include "StoredWords.h"

// How far a scope was covered. Only `completed` means the declared policy was carried out in full, so
// only then does an empty result mean that nothing matched. `partial`: finished with at least one
// problem; `inaccessible`: the scope's entry was unreadable; `skipped`: left out for an explicit
// safety restriction; `notFound`: the entry did not exist.
enum class CoverageStatus
{
    notStarted,
    inProgress,
    completed,
    partial,
    notSelected,
    inaccessible,
    skipped,
    notFound,
    cancelled,
};

template <> struct StoredWords<CoverageStatus>
{
    static constexpr StoredWord<CoverageStatus> table[]{
        {CoverageStatus::notStarted, u"notStarted"},   {CoverageStatus::inProgress, u"inProgress"},
        {CoverageStatus::completed, u"completed"},     {CoverageStatus::partial, u"partial"},
        {CoverageStatus::notSelected, u"notSelected"}, {CoverageStatus::inaccessible, u"inaccessible"},
        {CoverageStatus::skipped, u"skipped"},         {CoverageStatus::notFound, u"notFound"},
        {CoverageStatus::cancelled, u"cancelled"},
    };
};
