#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Brings a control that took the keyboard focus into view: every scrolling view around it (a page's
// Flickable, a ScrollView, a ListView) moves by the least amount that shows the control whole, with
// a small margin, or its top edge when it is taller than the view. Views that already show it do
// not move. Confined to the UI thread.
class FocusScroller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The space kept between the control and the edge of the view it is scrolled into.
    static constexpr qreal margin = 12;

    Q_INVOKABLE static void reveal(QQuickItem *item);
    // Reveals a block that has just changed size (a disclosure that opened): its layouts and those
    // around it are brought up to date first, so the views scroll by the block's new extent.
    Q_INVOKABLE static void revealResized(QQuickItem *block);
    // Whether `item` lies whole inside every scrolling view around it (within half a pixel).
    static bool isInView(const QQuickItem *item);

    static FocusScroller *create(class QQmlEngine *, class QJSEngine *);
};
