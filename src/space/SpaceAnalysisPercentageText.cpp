/*
 * Formats a fraction of one as a percentage: 0.1234 gives "12.3%".
 */
#include "SpaceAnalysisPercentageText.h"

#include <cmath>

namespace SpaceAnalysisPercentageText {

QString text(double fraction)
{
    if (!std::isfinite(fraction) || fraction <= 0)
        return QStringLiteral("0%");
    const double percent = fraction * 100;
    // Without this case 0.0004 would print as "0.0%".
    if (percent < 0.1)
        return QStringLiteral("<0.1%");
    return QString::asprintf("%.1f%%", percent);
}

} // namespace SpaceAnalysisPercentageText
