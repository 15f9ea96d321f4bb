#pragma once

#include <QList>
#include <QString>

// How the capacity bar is drawn: the width of each slice on a track of a given width, and which of
// the four palette colours a slice takes. Pure; any thread.
namespace SpaceAnalysisCapacityBarLayout {

// Gap between neighbouring slices, in points.
inline constexpr double gap = 1;
// A slice never gets narrower than this, so even a tiny share stays visible; the slices may then
// add up to more than the track, and the track clips what overflows on the right.
inline constexpr double minimumWidth = 2;

// One width per fraction, in order: the track less the gaps, shared out by fraction, at least
// `minimumWidth` each.
QList<double> segmentWidths(double trackWidth, const QList<double> &fractions);

// The palette slot (0 to 3) of a slice that is not the aggregate: the path's hash, taken with the
// process's seed as an unsigned number, modulo 4. Stable for the life of the process.
int paletteIndex(const QString &path);

} // namespace SpaceAnalysisCapacityBarLayout
