#pragma once

#include "StoredWords.h"

// Where a recommendation or reminder points the user. Shown as text only; it opens nothing.
enum class HealthToolTarget
{
    spaceCleanup,
    evidenceCard,
    batteryStatus
};

template <> struct StoredWords<HealthToolTarget>
{
    static constexpr StoredWord<HealthToolTarget> table[]{
        {HealthToolTarget::spaceCleanup, u"spaceCleanup"},
        {HealthToolTarget::evidenceCard, u"evidenceCard"},
        {HealthToolTarget::batteryStatus, u"batteryStatus"},
    };
};

namespace HealthToolTargets {

QString title(HealthToolTarget target);

} // namespace HealthToolTargets
