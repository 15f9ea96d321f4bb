#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Makes the choices inside an item (a segmented picker, a row of radio buttons, a tab list) one Tab
// stop that the arrow keys move: a screen sets `OptionGroup.enabled: true` on the item that holds the
// choices, the buttons inside it however deep. Tab and Shift+Tab reach the group on its checked
// choice (on the focused one while the keyboard is in the group, on the first shown one when none is
// checked) and leave it with the next press. Left and Up choose the choice before, Right and Down the
// one after, going round at either end: the focus moves there with its ring, and the choice is
// pressed as Space presses it, so the owner writes the value as it does for a click. Choices that
// are hidden or disabled are passed over. The choices are found again whenever items are added to
// or removed from the group (a Repeater filling it). UI thread only.
class OptionGroup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("OptionGroup is an attached property")
    QML_ATTACHED(OptionGroup)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged FINAL)

public:
    explicit OptionGroup(QObject *parent = nullptr);

    static OptionGroup *qmlAttachedProperties(QObject *object);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The group `item` is a choice of, or nullptr.
    static OptionGroup *around(const QQuickItem *item);

Q_SIGNALS:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    // Items come and go, and choices change state, while a screen is built and torn down: the group
    // looks at them again once that is over, never inside an item's own change.
    void scheduleCollect();
    void schedulePlacement();

private:
    void collect();
    void placeTabStop();
    void release();
    // The shown, enabled choice `step` places after `from` (before it when negative), going round.
    QQuickItem *neighbour(const QQuickItem *from, int step) const;
    static void press(QQuickItem *choice);

    QQuickItem *m_holder = nullptr;
    bool m_enabled = false;
    bool m_collectPending = false;
    bool m_placementPending = false;
    QList<QPointer<QQuickItem>> m_choices;
    // The items between the holder and the choices, watched for choices added or removed.
    QList<QPointer<QQuickItem>> m_levels;
};
