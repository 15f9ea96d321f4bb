#pragma once

#include "StoredWords.h"

// The four trend series, in the order the screens show them.
enum class SystemHealthTrendSeries
{
    cpu,
    memoryPressure,
    network,
    disk
};

template <> struct StoredWords<SystemHealthTrendSeries>
{
    static constexpr StoredWord<SystemHealthTrendSeries> table[]{
        {SystemHealthTrendSeries::cpu, u"cpu"},
        {SystemHealthTrendSeries::memoryPressure, u"memoryPressure"},
        {SystemHealthTrendSeries::network, u"network"},
        {SystemHealthTrendSeries::disk, u"disk"},
    };
};

namespace SystemHealthTrendSeriesTexts {

QString title(SystemHealthTrendSeries series);
// What the chart's span and vertical axis mean.
QString unitNote(SystemHealthTrendSeries series);

} // namespace SystemHealthTrendSeriesTexts
