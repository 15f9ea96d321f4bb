/*
 * Flattens the footprint panel's typed text into a map that QML reads by key. The incoming variant
 * is narrowed to an optional report, AppFootprintPanelText::of settles all the wording, and the
 * rest copies its fields under fixed key names.
 */
#include "AppFootprintPanelTexts.h"

#include "AppFootprintPanelText.h"

QVariantMap AppFootprintPanelTexts::panel(const QVariant &report)
{
    // Stays empty unless the variant holds exactly this type, so an undefined QML value takes the
    // no-report path instead of being turned into a default report.
    std::optional<AppFootprintReport> value;
    if (report.metaType() == QMetaType::fromType<AppFootprintReport>())
        value = report.value<AppFootprintReport>();
    const AppFootprintPanelText text = AppFootprintPanelText::of(value);
    QVariantList rows;
    for (const AppFootprintTierRow &row : text.tierRows) {
        // A missing value and an empty one both reach QML as an empty string.
        rows << QVariantMap{
            {QStringLiteral("title"), row.title},
            {QStringLiteral("symbol"), row.symbol},
            {QStringLiteral("value"), row.value.value_or(QString())},
            {QStringLiteral("countText"), row.countText.value_or(QString())},
            {QStringLiteral("accessibilityValue"), row.accessibilityValue},
        };
    }
    return {
        {QStringLiteral("hasReport"), text.hasReport},
        {QStringLiteral("badgeText"), text.badge.text},
        {QStringLiteral("badgeTone"), themeToneName(text.badge.tone)},
        {QStringLiteral("conclusion"), text.conclusion},
        {QStringLiteral("showsTiers"), text.showsTiers},
        {QStringLiteral("tierRows"), rows},
        {QStringLiteral("totalText"), text.total.visibleText},
        {QStringLiteral("totalIsWarning"), text.total.visibleIsWarning},
        {QStringLiteral("totalAccessibilityValue"), text.total.accessibilityValue},
        {QStringLiteral("dedupNote"), text.dedupNote},
        {QStringLiteral("dedupLines"), text.dedupLines},
        {QStringLiteral("gapLines"), text.gapLines},
    };
}
