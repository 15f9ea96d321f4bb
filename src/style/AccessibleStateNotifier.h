#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>

class QQuickItem;

// Tells assistive technology that a state of an item changed whenever one of its properties
// changes: watch(item, "expanded", {expanded, collapsed}) sends a state change event for those
// states on every change of `expanded`. The watch goes with the item, or earlier when deleted.
class AccessibleStateNotifier : public QObject
{
    Q_OBJECT

public:
    // nullptr when the item has no such property or it has no change signal.
    static AccessibleStateNotifier *watch(QQuickItem *item, const char *property,
                                          QAccessible::State changed);

private Q_SLOTS:
    void propertyChanged();

private:
    AccessibleStateNotifier(QQuickItem *item, QAccessible::State changed);

    QPointer<QQuickItem> m_item;
    QAccessible::State m_changed;
};
