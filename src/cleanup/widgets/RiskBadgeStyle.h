#pragma once

#include "CleanupRisk.h"
#include "ThemeTone.h"

#include <QString>

// What the risk badge of a cleanup location shows: the risk's display name, its symbol and its
// colour. Pure; any thread.
struct RiskBadgeStyle
{
    QString text;
    QString symbol;
    ThemeTone tone = ThemeTone::secondary;

    static RiskBadgeStyle of(CleanupRisk risk);

    bool operator==(const RiskBadgeStyle &) const = default;
};
