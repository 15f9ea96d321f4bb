#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// How the menu-bar panel's bars and sparklines map values to geometry. The functions are pure; QML
// reaches them through the singleton. Any thread for the functions; the singleton lives on the UI
// thread.
class MenuPanelGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The smallest share of a bar that is drawn, so that an empty bar still shows a stub.
    static constexpr double barStub = 0.02;
    // The sparkline's scale never drops below this value, so that a quiet series keeps its height.
    static constexpr double sparklineFloor = 0.12;
    // The sparkline's highest value lies this far below the top edge.
    static constexpr double sparklineHeadroom = 4;

    // The drawn share of a progress bar: the value limited to 0…1, at least the stub; not finite
    // counts as 0.
    Q_INVOKABLE static double barFill(double value);
    // The bar's spoken value: the value as a whole percentage cut toward zero ("99%" for 0.999).
    Q_INVOKABLE static QString spokenPercent(double value);

    // The values a sparkline draws: none gives [0, 0], one value v gives [v, v], more are kept;
    // a value that is not finite counts as 0.
    static QList<double> displayValues(const QList<double> &values);
    // One point per display value across `width`; 0 lies on the bottom edge and the largest value
    // (at least the floor) `sparklineHeadroom` below the top.
    static QList<QPointF> sparklinePoints(const QList<double> &values, double width, double height);
    // The start of the polyline through `points` that covers `progress` (0…1) of its length, ending on
    // the point where the cut falls.
    static QList<QPointF> trimmedPolyline(const QList<QPointF> &points, double progress);

    // The sparkline's drawn points for QML: the points of `values` in width × height, cut at
    // `progress`.
    Q_INVOKABLE static QVariantList sparklinePath(const QVariantList &values, double width, double height,
                                                  double progress);

    static MenuPanelGeometry *create(class QQmlEngine *, class QJSEngine *);
};
