#pragma once

#include <QObject>
#include <QPointer>

class QQuickWindow;

// Return and keypad Enter act on the focused control as Space does: they press the focused button,
// flip the focused tick box or switch, open the focused row and open a focused closed combo box. A
// Return that the focused item or an item around it takes for itself (a text field, a page's
// default action) is left to it; only a Return nobody takes is delivered again as Space, press and
// release alike. On a dialog (a popup, or a sheet in a window of its own) a focused push button
// always takes Return as its press: the dialog's default action (a shortcut on Return) runs only
// while no such button has the focus, and nothing around the button keeps the key from it.
// install() puts the filter on the application once, before the first window. UI thread only.
class ReturnKeyPress : public QObject
{
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    // Set while the filter hands a Return on to the window itself.
    bool m_delivering = false;
    // The last object the Return was offered to while the filter handed it on.
    QPointer<QObject> m_lastOffered;
    // The window whose Return press went on as Space; its release goes the same way.
    QPointer<QQuickWindow> m_pressedAsSpace;
};
