/*
 * Turns a trend series into the polyline that QML draws and the texts shown or spoken with it. QML
 * hands its points over as a list of maps; chartPath and spokenSummary unpack these with
 * fromVariantList and pass them to the typed chartPoints and summary, so both ways in give the
 * same result. The functions that take a series word first turn it into the enum value. No state
 * is kept between calls.
 */
#include "SystemHealthTrendChart.h"

#include "DisplayDate.h"
#include "DisplayNumber.h"
#include "MenuPanelNumbers.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString trendChartText(const char *text)
{
    // The text passed in is also the lookup key; translate returns it unchanged when no
    // translation is installed.
    return QCoreApplication::translate("SystemHealthTrendChart", text);
}

SystemHealthTrendSeries trendChartSeries(const QString &series)
{
    // A word that fromStoredForm cannot convert falls back to cpu, so a title and a unit note come
    // back even for bad input.
    return fromStoredForm<SystemHealthTrendSeries>(series).value_or(SystemHealthTrendSeries::cpu);
}

} // namespace

QList<QPointF> SystemHealthTrendChart::chartPoints(const QList<double> &values, double width, double height)
{
    // On an empty range minmax_element returns the end iterators, which must not be dereferenced
    // below.
    if (values.isEmpty())
        return {};
    QList<double> finite;
    finite.reserve(values.size());
    // A NaN or an infinity would spoil the minimum, the range and the coordinates derived from
    // them, so the values first go through finiteOrZero.
    for (double value : values)
        finite.append(MenuPanelNumbers::finiteOrZero(value));
    const auto [lowest, highest] = std::minmax_element(finite.cbegin(), finite.cend());
    const double low = *lowest;
    // The range is a divisor, so it must not be zero. For 5, 5, 5 it becomes 0.0001, and each y is
    // the full height.
    const double range = std::max(*highest - low, smallestRange);
    // The divisor is the number of gaps, at least 1 for a single value. Five points across a width
    // of 100 give a step of 25.
    const double step = width / double(std::max<qsizetype>(finite.size() - 1, 1));
    QList<QPointF> points;
    points.reserve(finite.size());
    // y grows downwards, hence the "1 -". At height 50 the values 10, 20, 30 get y 50, 25 and 0.
    for (qsizetype i = 0; i < finite.size(); ++i)
        points.append(QPointF(step * double(i), height * (1 - (finite[i] - low) / range)));
    return points;
}

QString SystemHealthTrendChart::summary(const QList<SystemHealthTrendPoint> &points)
{
    // The text below reads front() and back(), which need at least one point.
    if (points.isEmpty())
        return trendChartText("无数据");
    // The first and last points are called earliest and latest without sorting, so the list must
    // already be in time order.
    return trendChartText("共 %1 个点，最早 %2，最新 %3；最新值 %4")
        .arg(DisplayNumber::groupedInteger(points.size()),
             DisplayDate::timeOfDay(points.front().timestamp, DisplayDate::TimeStyle::shortened),
             DisplayDate::timeOfDay(points.back().timestamp, DisplayDate::TimeStyle::shortened),
             QString::number(points.back().value, 'f', 2));
}

QVariantList SystemHealthTrendChart::toVariantList(const QList<SystemHealthTrendPoint> &points)
{
    QVariantList list;
    list.reserve(points.size());
    // The keys must stay the same as those fromVariantList reads.
    for (const SystemHealthTrendPoint &point : points)
        list.append(QVariantMap{{QStringLiteral("timestamp"), point.timestamp},
                                {QStringLiteral("value"), point.value}});
    return list;
}

QList<SystemHealthTrendPoint> SystemHealthTrendChart::fromVariantList(const QVariantList &points)
{
    QList<SystemHealthTrendPoint> list;
    list.reserve(points.size());
    for (const QVariant &point : points) {
        // An entry that is no map, or lacks a key, becomes an invalid time or the value 0 instead
        // of being dropped, so the list keeps its length and spacing.
        const QVariantMap map = point.toMap();
        list.append({map.value(QStringLiteral("timestamp")).toDateTime(),
                     map.value(QStringLiteral("value")).toDouble()});
    }
    return list;
}

QVariantList SystemHealthTrendChart::chartPath(const QVariantList &points, double width, double height)
{
    QList<double> values;
    values.reserve(points.size());
    for (const SystemHealthTrendPoint &point : fromVariantList(points))
        values.append(point.value);
    QVariantList path;
    for (const QPointF &point : chartPoints(values, width, height))
        path.append(point);
    return path;
}

QString SystemHealthTrendChart::spokenSummary(const QVariantList &points)
{
    return summary(fromVariantList(points));
}

QString SystemHealthTrendChart::title(const QString &series)
{
    return SystemHealthTrendSeriesTexts::title(trendChartSeries(series));
}

QString SystemHealthTrendChart::unitNote(const QString &series)
{
    return SystemHealthTrendSeriesTexts::unitNote(trendChartSeries(series));
}

QString SystemHealthTrendChart::chartAccessibleName(const QString &series)
{
    return trendChartText("%1折线图").arg(title(series));
}

QString SystemHealthTrendChart::shortageAccessibleName(const QString &series)
{
    return trendChartText("%1数据不足").arg(title(series));
}

QString SystemHealthTrendChart::shortageAccessibleValue(int pointCount)
{
    // The count is only reported here, not compared with pointsNeeded; the caller decides when to
    // show the notice.
    return trendChartText("数据不足，暂不显示趋势；当前 %1 个点，少于 %2 个，也不做任何预测")
        .arg(DisplayNumber::groupedInteger(pointCount), DisplayNumber::groupedInteger(pointsNeeded));
}

SystemHealthTrendChart *SystemHealthTrendChart::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine calls this factory and takes ownership of the object, which therefore has no
    // parent.
    return new SystemHealthTrendChart;
}
