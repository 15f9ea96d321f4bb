#include "FocusPlacement.h"

#include "FocusSafety.h"

#include <QQuickWindow>

QQuickItem *FocusPlacement::firstControlIn(QQuickItem *scope)
{
    if (!scope || !scope->isVisible())
        return nullptr;
    // The focus chain runs in Tab order through the whole window; it comes back round to where it
    // started when no other item takes the focus.
    QQuickItem *candidate = scope;
    for (int steps = 0; steps < 10'000; ++steps) {
        candidate = candidate->nextItemInFocusChain(true);
        if (!candidate || candidate == scope || !scope->isAncestorOf(candidate))
            return nullptr;
        if (candidate->isVisible() && candidate->isEnabled() && candidate->activeFocusOnTab() &&
            !FocusSafety::actsAtOnce(candidate))
            return candidate;
    }
    return nullptr;
}

bool FocusPlacement::focusFirstControlIn(QQuickItem *scope, int reason)
{
    QQuickItem *first = firstControlIn(scope);
    if (!first)
        return false;
    first->forceActiveFocus(Qt::FocusReason(reason));
    return true;
}

void FocusPlacement::placeFocusIn(QQuickItem *scope, int reason)
{
    if (scope && !focusFirstControlIn(scope, reason))
        scope->forceActiveFocus(Qt::FocusReason(reason));
}

bool FocusPlacement::windowHoldsFocus(QQuickItem *item)
{
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return false;
    QQuickItem *focused = window->activeFocusItem();
    // A control or a text field; a bare container or focus scope holds nothing the keyboard acts on.
    return focused && focused != window->contentItem() && focused->isVisible() &&
           (focused->activeFocusOnTab() || focused->inherits("QQuickTextInput") ||
            focused->inherits("QQuickTextEdit"));
}

FocusPlacement *FocusPlacement::create(QQmlEngine *, QJSEngine *)
{
    return new FocusPlacement;
}
