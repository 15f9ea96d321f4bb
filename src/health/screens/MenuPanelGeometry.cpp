/*
 * Maps raw numbers to what the panel's bars and sparklines draw. A sparkline passes through three
 * steps: displayValues makes the series finite and at least two long, sparklinePoints scales it
 * into the given box, and trimmedPolyline cuts the line at the animation's progress. sparklinePath
 * chains them for QML.
 */
#include "MenuPanelGeometry.h"

#include "MenuBarPanelTexts.h"
#include "MenuPanelNumbers.h"

#include <QLineF>

#include <algorithm>

double MenuPanelGeometry::barFill(double value)
{
    // Non-finite values are replaced first because clamping cannot bring NaN into the range. So
    // NaN and 0 both give 0.02, 0.5 stays and 1.7 gives 1.
    return std::max(std::clamp(MenuPanelNumbers::finiteOrZero(value), 0.0, 1.0), barStub);
}

QString MenuPanelGeometry::spokenPercent(double value)
{
    return MenuBarPanelTexts::percentText(value);
}

QList<double> MenuPanelGeometry::displayValues(const QList<double> &values)
{
    QList<double> display;
    display.reserve(std::max<qsizetype>(2, values.size()));
    for (double value : values)
        display.append(MenuPanelNumbers::finiteOrZero(value));
    if (display.isEmpty())
        return {0, 0};
    if (display.size() == 1)
        display.append(display.front());
    return display;
}

QList<QPointF> MenuPanelGeometry::sparklinePoints(const QList<double> &values, double width, double height)
{
    const QList<double> display = displayValues(values);
    const double top = std::max(sparklineFloor, *std::max_element(display.cbegin(), display.cend()));
    // With height 44 the usable height is 40, so values 0, 0.3 and 0.6 land at y 44, 24 and 4.
    // Very low boxes still use the headroom as their height, which keeps the scale positive.
    const double usable = std::max(height - sparklineHeadroom, sparklineHeadroom);
    const double steps = double(std::max<qsizetype>(1, display.size() - 1));
    QList<QPointF> points;
    points.reserve(display.size());
    for (qsizetype i = 0; i < display.size(); ++i)
        points.append(QPointF(width * double(i) / steps, height - usable * display[i] / top));
    return points;
}

QList<QPointF> MenuPanelGeometry::trimmedPolyline(const QList<QPointF> &points, double progress)
{
    const double share = std::clamp(MenuPanelNumbers::finiteOrZero(progress), 0.0, 1.0);
    if (points.size() < 2 || share >= 1)
        return points;
    double total = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    // For points at x 0, 10 and 20 and progress 0.75, 15 of 20 remain; the first segment takes 10,
    // and the cut falls halfway along the second, at 15.
    double remaining = total * share;
    QList<QPointF> trimmed{points.front()};
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QLineF segment(points[i - 1], points[i]);
        if (segment.length() >= remaining) {
            // A segment of zero length can match when nothing remains, and must not be divided by.
            trimmed.append(segment.length() > 0 ? segment.pointAt(remaining / segment.length()) : points[i]);
            return trimmed;
        }
        remaining -= segment.length();
        trimmed.append(points[i]);
    }
    // Reached only if rounding leaves a tiny rest after the last segment; the line is then whole.
    return trimmed;
}

QVariantList MenuPanelGeometry::sparklinePath(const QVariantList &values, double width, double height,
                                              double progress)
{
    QList<double> numbers;
    numbers.reserve(values.size());
    for (const QVariant &value : values)
        numbers.append(value.toDouble());
    QVariantList path;
    for (const QPointF &point : trimmedPolyline(sparklinePoints(numbers, width, height), progress))
        path.append(point);
    return path;
}

MenuPanelGeometry *MenuPanelGeometry::create(QQmlEngine *, QJSEngine *)
{
    return new MenuPanelGeometry;
}
