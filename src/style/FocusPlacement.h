#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Where the keyboard starts inside a part of a screen, always brought into view: the first control of `scope` in Tab order that
// is safe to press (a shown, enabled item that takes the focus on Tab, inside `scope`, that neither
// holds a value a key changes nor is marked as acting at once: FocusSafety). Used when a window, sheet or alert opens and when an action
// removes or disables the control that held the focus, so that the focus lands on what the action's
// result shows rather than nowhere, and never on a control that one more key press would set off.
// Confined to the UI thread.
class FocusPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The first control inside `scope` that is safe to press, or null when it holds none.
    Q_INVOKABLE static QQuickItem *firstControlIn(QQuickItem *scope);
    // Gives the focus to the first control inside `scope` that is safe to press; false when it holds
    // none.
    Q_INVOKABLE static bool focusFirstControlIn(QQuickItem *scope, int reason = Qt::OtherFocusReason);
    // Gives the focus to the first control inside `scope` that is safe to press, else to `scope`
    // itself, so that its first control is one Tab away.
    Q_INVOKABLE static void placeFocusIn(QQuickItem *scope, int reason = Qt::OtherFocusReason);
    // Gives the focus to the control inside `scope` that is safe to press and lies nearest to the
    // point (`x`, `y`) of the window, as the control at that place is replaced by what an action
    // shows (a scan's progress, a receipt); false when `scope` holds none.
    Q_INVOKABLE static bool focusNearestControlIn(QQuickItem *scope, qreal x, qreal y,
                                                  int reason = Qt::OtherFocusReason);
    // Whether a control or text field of the window holding `item` has the focus (not only its
    // content item or a container).
    Q_INVOKABLE static bool windowHoldsFocus(QQuickItem *item);
    // Whether `item` is a control the keyboard acts on (a Tab stop, a control that takes the focus
    // from Tab, a text field) and shown; a bare container, pane or focus scope is none, even when it
    // holds the focus.
    Q_INVOKABLE static bool holdsKeyboard(QQuickItem *item);
    // Whether `item` lies on a popup (a dialog, a menu, a preview) rather than on the window's page.
    Q_INVOKABLE static bool liesOnPopup(const QQuickItem *item);
    // The item that stands for the popup `item` lies on, or null when it lies on the window's page.
    Q_INVOKABLE static QQuickItem *popupAround(QQuickItem *item);
    // Takes the focus inside `scope` off every control that is not safe to press (FocusSafety), so
    // that a popup opened again does not give it back: a popup returns to the control that last had
    // its focus, which after a confirmation pressed from the keyboard is the button that acted.
    Q_INVOKABLE static void forgetUnsafeFocusIn(QQuickItem *scope);

    static FocusPlacement *create(class QQmlEngine *, class QJSEngine *);
};
