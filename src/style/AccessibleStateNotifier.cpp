/*
 * Finds the property's notify signal by name at run time and turns its emissions into
 * accessibility events.
 */
#include "AccessibleStateNotifier.h"

#include <QMetaProperty>
#include <QQuickItem>

AccessibleStateNotifier *AccessibleStateNotifier::watch(QQuickItem *item, const char *property,
                                                        QAccessible::State changed)
{
    const QMetaObject *meta = item->metaObject();
    const int index = meta->indexOfProperty(property);
    if (index < 0 || !meta->property(index).hasNotifySignal())
        return nullptr;
    auto *notifier = new AccessibleStateNotifier(item, changed);
    // The signal is known only as a QMetaMethod, and that connect() overload takes the slot as one
    // too, so it is looked up by signature.
    const QMetaMethod slot = notifier->metaObject()->method(
        notifier->metaObject()->indexOfSlot("propertyChanged()"));
    QObject::connect(item, meta->property(index).notifySignal(), notifier, slot);
    return notifier;
}

AccessibleStateNotifier::AccessibleStateNotifier(QQuickItem *item, QAccessible::State changed)
    : QObject(item), m_item(item), m_changed(changed)
{
}

void AccessibleStateNotifier::propertyChanged()
{
    if (!m_item || !QAccessible::isActive())
        return;
    // The bits set in m_changed name the states that changed, not their new values.
    QAccessibleStateChangeEvent event(m_item, m_changed);
    QAccessible::updateAccessibility(&event);
}
