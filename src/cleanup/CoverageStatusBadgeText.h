#pragma once

#include "CoverageStatus.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// How a scope's coverage status is shown wherever the cleanup screens name it (the inspector's badge,
// a location's card, the empty result): the status's title and explanation, a symbol
// ("checkmark.circle.fill" when completed, else "info.circle.fill") and a colour name of the style
// kit. Without a status (no coverage record) the title is "覆盖状态未知". Pure; texts are translated
// for the current locale.
struct CoverageStatusBadgeText
{
    static CoverageStatusBadgeText of(const std::optional<CoverageStatus> &status);

    QString title;
    QString explanation;
    QString symbol;
    // "healthy", "warning", "danger" or "secondaryText".
    QString tone;

    // {title, explanation, symbol, tone}.
    QVariantMap toVariantMap() const;
};
