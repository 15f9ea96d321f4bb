/*
 * Flattens a card into a map with string keys for QML; the optional progress becomes two entries,
 * because a progress of 0 alone could not tell an empty bar from no bar.
 */
#include "MenuMetricCardFields.h"

QVariantMap MenuMetricCardFields::toVariantMap() const
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("status"), status},
            {QStringLiteral("value"), value},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("tint"), tint == MenuMetricTint::warning ? QStringLiteral("warning") : QStringLiteral("accent")},
            {QStringLiteral("hasProgress"), progress.has_value()},
            {QStringLiteral("progress"), progress.value_or(0)},
            {QStringLiteral("statusIsHealthy"), statusIsHealthy}};
}
