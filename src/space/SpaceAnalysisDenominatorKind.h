#pragma once

#include "StoredWords.h"

// What the capacity bar's 100 per cent stands for. The stored word is the Chinese title itself.
enum class SpaceAnalysisDenominatorKind
{
    // Shares of the scan's counted total.
    scannedTotal,
    // Nothing counted yet; the bar has no segments.
    empty,
};

template <> struct StoredWords<SpaceAnalysisDenominatorKind>
{
    static constexpr StoredWord<SpaceAnalysisDenominatorKind> table[]{
        {SpaceAnalysisDenominatorKind::scannedTotal, u"本次扫描已统计总量"},
        {SpaceAnalysisDenominatorKind::empty, u"尚未统计到容量"},
    };
};

namespace SpaceAnalysisDenominatorKinds {

// The stored word passed through the translation lookup.
QString localizedTitle(SpaceAnalysisDenominatorKind kind);

} // namespace SpaceAnalysisDenominatorKinds
