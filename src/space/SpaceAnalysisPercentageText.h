#pragma once

#include <QString>

// A share of a whole as the space-analysis cards write it: "0%" for nothing (zero, negative, infinite
// or not a number), "<0.1%" below a tenth of a per cent, else one decimal with a point ("12.3%"),
// never localised. Pure; any thread.
namespace SpaceAnalysisPercentageText {

QString text(double fraction);

} // namespace SpaceAnalysisPercentageText
