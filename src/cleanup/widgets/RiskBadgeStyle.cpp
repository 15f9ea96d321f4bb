/*
 * Pairs a cleanup risk's localized name with the symbol and tone that a switch picks for it.
 */
#include "RiskBadgeStyle.h"

namespace RiskBadgeStyle {

ToneLabel of(CleanupRisk risk)
{
    // Fetched ahead of the switch so that the fallback at the end carries the text too.
    const QString text = CleanupRisks::localizedDisplayName(risk);
    switch (risk) {
    case CleanupRisk::safe:
        return {text, QStringLiteral("checkmark.shield.fill"), ThemeTone::healthy};
    case CleanupRisk::review:
        return {text, QStringLiteral("questionmark.diamond.fill"), ThemeTone::warning};
    case CleanupRisk::caution:
        return {text, QStringLiteral("exclamationmark.triangle.fill"), ThemeTone::danger};
    }
    return {text, QString(), ThemeTone::secondary};
}

} // namespace RiskBadgeStyle
