#include "FocusPlacement.h"

#include "FocusScroller.h"
#include "FocusSafety.h"

#include <QLineF>

#include <QQuickWindow>

namespace {

bool isSafeControl(const QQuickItem *candidate)
{
    return candidate->isVisible() && candidate->isEnabled() && candidate->activeFocusOnTab() &&
           !FocusSafety::changesStateWhenPressed(candidate);
}

// Calls `visit` with each safe control inside `scope` in Tab order until it returns false. The focus
// chain runs in Tab order through the whole window; it comes back round to where it started when no
// other item takes the focus.
template<typename Visit>
void forEachSafeControl(QQuickItem *scope, Visit visit)
{
    if (!scope || !scope->isVisible())
        return;
    QQuickItem *candidate = scope;
    for (int steps = 0; steps < 10'000; ++steps) {
        candidate = candidate->nextItemInFocusChain(true);
        if (!candidate || candidate == scope || !scope->isAncestorOf(candidate))
            return;
        if (isSafeControl(candidate) && !visit(candidate))
            return;
    }
}

void focusAndReveal(QQuickItem *control, int reason)
{
    control->forceActiveFocus(Qt::FocusReason(reason));
    FocusScroller::revealResized(control);
}

} // namespace

QQuickItem *FocusPlacement::firstControlIn(QQuickItem *scope)
{
    QQuickItem *first = nullptr;
    forEachSafeControl(scope, [&](QQuickItem *control) {
        first = control;
        return false;
    });
    return first;
}

bool FocusPlacement::focusFirstControlIn(QQuickItem *scope, int reason)
{
    QQuickItem *first = firstControlIn(scope);
    if (!first)
        return false;
    focusAndReveal(first, reason);
    return true;
}

bool FocusPlacement::focusNearestControlIn(QQuickItem *scope, qreal x, qreal y, int reason)
{
    const QPointF place(x, y);
    QQuickItem *nearest = nullptr;
    qreal nearestDistance = 0;
    forEachSafeControl(scope, [&](QQuickItem *control) {
        const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
        const qreal distance = QLineF(place, centre).length();
        if (!nearest || distance < nearestDistance) {
            nearest = control;
            nearestDistance = distance;
        }
        return true;
    });
    if (!nearest)
        return false;
    focusAndReveal(nearest, reason);
    return true;
}

void FocusPlacement::placeFocusIn(QQuickItem *scope, int reason)
{
    if (scope && !focusFirstControlIn(scope, reason))
        focusAndReveal(scope, reason);
}

bool FocusPlacement::windowHoldsFocus(QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return false;
    return holdsKeyboard(window->activeFocusItem());
}

void FocusPlacement::forgetUnsafeFocusIn(QQuickItem *scope)
{
    if (!scope)
        return;
    const QList<QQuickItem *> children = scope->childItems();
    for (QQuickItem *child : children) {
        if (child->hasFocus() && FocusSafety::changesStateWhenPressed(child))
            child->setFocus(false);
        forgetUnsafeFocusIn(child);
    }
}

bool FocusPlacement::holdsKeyboard(QQuickItem *item)
{
    if (!item || (item->window() && item == item->window()->contentItem()) || !item->isVisible())
        return false;
    // A control that takes the focus from Tab though it is not a Tab stop now counts: an option
    // group's choice other than the group's stop, which the arrow keys move to.
    const QVariant policy = item->property("focusPolicy");
    return item->activeFocusOnTab() || (policy.isValid() && (policy.toInt() & Qt::TabFocus)) ||
           item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool FocusPlacement::liesOnPopup(const QQuickItem *item)
{
    return popupAround(const_cast<QQuickItem *>(item)) != nullptr;
}

QQuickItem *FocusPlacement::popupAround(QQuickItem *item)
{
    for (QQuickItem *current = item; current; current = current->parentItem()) {
        if (current->inherits("QQuickPopupItem"))
            return current;
    }
    return nullptr;
}

FocusPlacement *FocusPlacement::create(QQmlEngine *, QJSEngine *)
{
    return new FocusPlacement;
}
