#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The colour a metric card is tinted with, named by its style-kit role.
enum class MenuMetricTint
{
    accent,
    warning
};

// What one metric card of the menu-bar panel shows (disk, memory or battery). Texts are shown as
// given. Plain value; any thread.
struct MenuMetricCardFields
{
    QString title;
    QString status;
    QString value;
    QString detail;
    QString symbol;
    MenuMetricTint tint = MenuMetricTint::accent;
    // The bar's fraction; absent draws no bar.
    std::optional<double> progress;
    bool statusIsHealthy = false;

    // For QML: the texts, "tint" ("accent" or "warning"), "hasProgress", "progress" (0 when absent)
    // and "statusIsHealthy".
    QVariantMap toVariantMap() const;

    bool operator==(const MenuMetricCardFields &) const = default;
};
