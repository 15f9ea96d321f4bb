#include "FocusScroller.h"

#include <QQuickItem>

#include <algorithm>

namespace {

bool isFlickable(const QQuickItem *item)
{
    return item->inherits("QQuickFlickable");
}

// The smallest change of a view's offset along one axis that shows [start, end) of the view's own
// coordinates in [0, extent), keeping `margin` free where there is room for it.
qreal offsetChange(qreal start, qreal end, qreal extent, qreal margin)
{
    const qreal room = std::max<qreal>(0, std::min(margin, (extent - (end - start)) / 2));
    if (end - start > extent - 2 * room || start < room)
        return start - room;
    if (end > extent - room)
        return end - (extent - room);
    return 0;
}

// Moves `view` along one axis ("Y" or "X") so that `item` shows, within the view's scrollable range.
void scrollAxis(QQuickItem *view, const QQuickItem *item, bool vertical)
{
    const QRectF inView = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
    const qreal extent = vertical ? view->height() : view->width();
    const qreal change = vertical
                             ? offsetChange(inView.top(), inView.bottom(), extent, FocusScroller::margin)
                             : offsetChange(inView.left(), inView.right(), extent, FocusScroller::margin);
    if (qFuzzyIsNull(change))
        return;
    const char *offsetName = vertical ? "contentY" : "contentX";
    const qreal origin = view->property(vertical ? "originY" : "originX").toReal();
    const qreal size = view->property(vertical ? "contentHeight" : "contentWidth").toReal();
    const qreal leading = view->property(vertical ? "topMargin" : "leftMargin").toReal();
    const qreal trailing = view->property(vertical ? "bottomMargin" : "rightMargin").toReal();
    const qreal lowest = origin - leading;
    const qreal highest = std::max(lowest, origin + size + trailing - extent);
    const qreal wanted = view->property(offsetName).toReal() + change;
    view->setProperty(offsetName, std::clamp(wanted, lowest, highest));
}

// Runs the pending polish of `item`'s subtree, children before their parents, so that nested layouts
// settle from the inside out.
void polishSubtree(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems())
        polishSubtree(child);
    item->ensurePolished();
}

} // namespace

void FocusScroller::revealResized(QQuickItem *block)
{
    if (!block)
        return;
    polishSubtree(block);
    for (QQuickItem *around = block->parentItem(); around; around = around->parentItem())
        around->ensurePolished();
    reveal(block);
}

void FocusScroller::reveal(QQuickItem *item)
{
    if (!item)
        return;
    // Inner views first, so that an outer view then shows the inner view's part that holds the item.
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!isFlickable(view))
            continue;
        scrollAxis(view, item, true);
        scrollAxis(view, item, false);
    }
}

bool FocusScroller::isInView(const QQuickItem *item)
{
    for (QQuickItem *view = item->parentItem(); view; view = view->parentItem()) {
        if (!isFlickable(view))
            continue;
        const QRectF inView = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
        if (!QRectF(0, 0, view->width(), view->height()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(inView))
            return false;
    }
    return true;
}

FocusScroller *FocusScroller::create(QQmlEngine *, QJSEngine *)
{
    return new FocusScroller;
}
