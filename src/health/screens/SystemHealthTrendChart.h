#pragma once

#include "SystemHealthTrendSeries.h"
#include "SystemHealthTrends.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What a trend card of the dashboard draws and says: the chart's polyline, its spoken summary, the
// notice for a series too short to draw, and the series' title and unit note. Points are spaced by
// their place in the series, never by their times; nothing is extrapolated. The functions are pure;
// QML reaches them through the singleton. Any thread for the functions; the singleton lives on the UI
// thread.
class SystemHealthTrendChart : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // A range narrower than this is widened to it, so that a flat series lies on the bottom edge.
    static constexpr double smallestRange = 0.0001;
    // The number of points a series needs before it is drawn.
    static constexpr int pointsNeeded = 3;

    // One point per value across width × height: the lowest value on the bottom edge, the highest on
    // the top edge, the values spaced evenly from x 0 to the width (a single value at x 0).
    static QList<QPointF> chartPoints(const QList<double> &values, double width, double height);
    // "无数据", or the number of points, the times of the first and the last (hours and minutes) and
    // the last value with two decimals.
    static QString summary(const QList<SystemHealthTrendPoint> &points);
    // The series as QML receives it: one map per point with "timestamp" (a date) and "value".
    static QVariantList toVariantList(const QList<SystemHealthTrendPoint> &points);
    static QList<SystemHealthTrendPoint> fromVariantList(const QVariantList &points);

    // For QML: `points` as toVariantList() gives them, `series` a series' stored word.
    Q_INVOKABLE static QVariantList chartPath(const QVariantList &points, double width, double height);
    Q_INVOKABLE static QString spokenSummary(const QVariantList &points);
    Q_INVOKABLE static QString title(const QString &series);
    Q_INVOKABLE static QString unitNote(const QString &series);
    // The label of the drawn chart: the title followed by "折线图".
    Q_INVOKABLE static QString chartAccessibleName(const QString &series);
    // The label and value of the notice shown instead of a chart.
    Q_INVOKABLE static QString shortageAccessibleName(const QString &series);
    Q_INVOKABLE static QString shortageAccessibleValue(int pointCount);

    static SystemHealthTrendChart *create(class QQmlEngine *, class QJSEngine *);
};
