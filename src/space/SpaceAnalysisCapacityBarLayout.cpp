#include "SpaceAnalysisCapacityBarLayout.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace SpaceAnalysisCapacityBarLayout {

QList<double> segmentWidths(double trackWidth, const QList<double> &fractions)
{
    const double shared = trackWidth - gap * double(std::max<qsizetype>(fractions.size() - 1, 0));
    QList<double> widths;
    widths.reserve(fractions.size());
    for (const double fraction : fractions) {
        const double width = shared * fraction;
        widths.append(std::isfinite(width) && width > minimumWidth ? width : minimumWidth);
    }
    return widths;
}

int paletteIndex(const QString &path)
{
    // An unsigned remainder: the magnitude of the most negative signed hash does not exist.
    const size_t hash = qHash(path, QHashSeed::globalSeed());
    return int(hash % 4);
}

} // namespace SpaceAnalysisCapacityBarLayout
