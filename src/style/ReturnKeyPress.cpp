#include "ReturnKeyPress.h"

#include "FocusPlacement.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

bool returnKeyPressIsReturn(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool returnKeyPressIsTextInput(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// A push button (not a tick box, switch or choice) on a dialog: a popup, or a sheet in a window of its
// own. Return presses it, whatever the dialog's default action is and whatever around it would take
// Return.
bool returnKeyPressIsDialogButton(const QQuickItem *item)
{
    if (!item->inherits("QQuickAbstractButton") || item->property("checkable").toBool())
        return false;
    if (const QQuickWindow *window = item->window(); window && window->transientParent())
        return true;
    return FocusPlacement::liesOnPopup(item);
}

// A closed, non-editable combo box takes Return to close its list and never opens it; Space opens it.
bool returnKeyPressOpensComboBox(const QQuickItem *item)
{
    if (!item->inherits("QQuickComboBox") || item->property("editable").toBool())
        return false;
    const auto *list = item->property("popup").value<QObject *>();
    return !list || !list->property("visible").toBool();
}

} // namespace

void ReturnKeyPress::install()
{
    auto *application = QCoreApplication::instance();
    Q_ASSERT(application);
    static QPointer<ReturnKeyPress> installed;
    if (installed)
        return;
    installed = new ReturnKeyPress(application);
    application->installEventFilter(installed);
}

bool ReturnKeyPress::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // A dialog's default action is a shortcut on Return; a focused button of the dialog keeps the
        // key from it, and the press below goes to the button.
        auto *key = static_cast<QKeyEvent *>(event);
        auto *focused = qobject_cast<QQuickItem *>(watched);
        if (auto *window = qobject_cast<QQuickWindow *>(watched))
            focused = window->activeFocusItem();
        if (!returnKeyPressIsReturn(key) || !focused || !returnKeyPressIsDialogButton(focused))
            return false;
        key->accept();
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    if (m_delivering) {
        // Qt Quick offers the key to the focused item, then to each item around it until one takes
        // it; the last one offered is the one that took it.
        m_lastOffered = watched;
        return false;
    }
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (!window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!returnKeyPressIsReturn(key))
        return false;

    if (type == QEvent::KeyRelease) {
        if (m_pressedAsSpace != window)
            return false;
        if (!key->isAutoRepeat())
            m_pressedAsSpace.clear();
        QKeyEvent space(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                        key->isAutoRepeat());
        QCoreApplication::sendEvent(window, &space);
        return true;
    }

    QQuickItem *focused = window->activeFocusItem();
    if (!focused || focused == window->contentItem() || returnKeyPressIsTextInput(focused))
        return false;
    bool taken = false;
    if (returnKeyPressIsDialogButton(focused)) {
        // Offered to the button alone: nothing around it on the dialog turns the key into another
        // answer or swallows it.
        m_delivering = true;
        key->accept();
        QCoreApplication::sendEvent(focused, key);
        m_delivering = false;
        taken = key->isAccepted();
    } else if (!returnKeyPressOpensComboBox(focused)) {
        m_delivering = true;
        m_lastOffered.clear();
        QCoreApplication::sendEvent(window, key);
        m_delivering = false;
        // A modal popup takes every key that reaches it, so that none leaks to the screen below; a
        // Return it takes that way was not handled by anything on it.
        taken = key->isAccepted() && m_lastOffered && !m_lastOffered->inherits("QQuickPopupItem") &&
                !m_lastOffered->inherits("QQuickOverlay") && m_lastOffered != window &&
                m_lastOffered != window->contentItem();
    }
    if (taken)
        return true;
    // The focus may have moved while the Return was offered; Space goes to where it is now.
    m_pressedAsSpace = window;
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                    key->isAutoRepeat());
    QCoreApplication::sendEvent(window, &space);
    return true;
}
