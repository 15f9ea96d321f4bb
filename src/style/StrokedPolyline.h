#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// An open line through `points`, stroked antialiased with round caps and joins, nothing filled. The
// stroke reaches `overhang` beyond its points, so the item is laid `overhang` wider than the area the
// points are given in on every side (`anchors.margins: -overhang`) and nothing of the stroke is cut. Painted with QPainter, so both Qt Quick backends draw it alike and a new
// set of points costs one redraw of this item alone, in the frame that shows it. Confined to the UI
// thread, except paint(), which the render thread calls while the UI thread waits.
class StrokedPolyline : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(qreal overhang READ overhang NOTIFY strokeWidthChanged)

public:
    explicit StrokedPolyline(QQuickItem *parent = nullptr);

    QVariantList points() const;
    void setPoints(const QVariantList &points);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    qreal overhang() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void pointsChanged();
    void strokeColorChanged();
    void strokeWidthChanged();

private:
    QList<QPointF> m_points;
    QColor m_strokeColor = Qt::black;
    qreal m_strokeWidth = 1;
};
