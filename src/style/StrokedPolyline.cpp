/*
 * Holds a line's points, colour and width and paints them into the item. A setter that finds its
 * value unchanged returns early; otherwise it stores the value, asks for a repaint with update()
 * and then signals, so the drawing happens later, when the scene graph calls paint(). The layout
 * and paint()'s shift both rely on overhang(), so they must keep using the same value.
 */
#include "StrokedPolyline.h"

#include <QPainter>
#include <QPen>

#include <cmath>

StrokedPolyline::StrokedPolyline(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QVariantList StrokedPolyline::points() const
{
    QVariantList list;
    list.reserve(m_points.size());
    for (const QPointF &point : m_points)
        list.append(point);
    return list;
}

void StrokedPolyline::setPoints(const QVariantList &points)
{
    QList<QPointF> converted;
    converted.reserve(points.size());
    for (const QVariant &point : points)
        converted.append(point.toPointF());
    if (converted == m_points)
        return;
    m_points = std::move(converted);
    update();
    Q_EMIT pointsChanged();
}

void StrokedPolyline::setStrokeColor(const QColor &color)
{
    if (color == m_strokeColor)
        return;
    m_strokeColor = color;
    update();
    Q_EMIT strokeColorChanged();
}

void StrokedPolyline::setStrokeWidth(qreal width)
{
    if (qFuzzyCompare(width, m_strokeWidth))
        return;
    m_strokeWidth = width;
    update();
    Q_EMIT strokeWidthChanged();
}

// Half the stroke lies outside its points; that half is rounded up and one is added, so a width of
// 3 gives ceil(1.5) + 1 = 3.
qreal StrokedPolyline::overhang() const
{
    return std::ceil(m_strokeWidth / 2) + 1;
}

void StrokedPolyline::paint(QPainter *painter)
{
    if (m_points.size() < 2 || m_strokeWidth <= 0 || m_strokeColor.alpha() == 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->translate(overhang(), overhang());
    painter->drawPolyline(m_points.constData(), int(m_points.size()));
}
