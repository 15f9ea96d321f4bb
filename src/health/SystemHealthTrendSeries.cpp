/*
 * Maps each trend series to its translated chart title and axis note through two parallel
 * switches, so a new series needs a case in both.
 */
#include "SystemHealthTrendSeries.h"

#include <QCoreApplication>

namespace SystemHealthTrendSeriesTexts {

QString title(SystemHealthTrendSeries series)
{
    switch (series) {
    case SystemHealthTrendSeries::cpu:
        return QCoreApplication::translate("SystemHealthTrendSeries", "CPU 负载趋势");
    case SystemHealthTrendSeries::memoryPressure:
        return QCoreApplication::translate("SystemHealthTrendSeries", "内存压力趋势");
    case SystemHealthTrendSeries::network:
        return QCoreApplication::translate("SystemHealthTrendSeries", "网络吞吐趋势");
    case SystemHealthTrendSeries::disk:
        return QCoreApplication::translate("SystemHealthTrendSeries", "磁盘可用容量趋势");
    }
    // Reached only by a value outside the enumerators. As there is no default case, the compiler
    // can warn when a new enumerator is left out.
    return {};
}

QString unitNote(SystemHealthTrendSeries series)
{
    switch (series) {
    case SystemHealthTrendSeries::cpu:
        return QCoreApplication::translate("SystemHealthTrendSeries", "最近 5 分钟，纵轴为负载比例");
    case SystemHealthTrendSeries::memoryPressure:
        return QCoreApplication::translate("SystemHealthTrendSeries", "最近 5 分钟，纵轴为压力档位");
    case SystemHealthTrendSeries::network:
        return QCoreApplication::translate("SystemHealthTrendSeries", "最近 5 分钟，纵轴为每秒字节数");
    case SystemHealthTrendSeries::disk:
        // The span matches diskWindowSeconds (2,592,000 s is 30 days) and has to follow it; the
        // other series are cut by point count, not by age.
        return QCoreApplication::translate("SystemHealthTrendSeries", "最多 30 天，低频采样");
    }
    return {};
}

} // namespace SystemHealthTrendSeriesTexts
