/*
 * Makes the buttons below a holder item share one stop in the Tab chain, with the arrow keys
 * moving among them. collect() walks the holder's subtree, fills m_choices and filters the events
 * of each choice; placeTabStop() then picks the one that Tab reaches. Changes in the tree or in a
 * choice come back through scheduleCollect() and schedulePlacement(), which fold a burst of
 * signals into one queued pass. An arrow key arrives in eventFilter(), which focuses and presses
 * the neighbour. Each collect() begins with release(), so filters and connections do not pile up.
 */
#include "OptionGroup.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace {

bool optionGroupIsChoice(const QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton");
}

bool optionGroupCanTake(const QQuickItem *choice)
{
    return choice && choice->isVisible() && choice->isEnabled();
}

// The step an arrow key takes through the choices: -1 back, 1 on, 0 for any other key.
int optionGroupStep(const QKeyEvent *key)
{
    // Arrows on the numeric pad carry KeypadModifier, so it is masked out. With Shift, Ctrl or Alt
    // held, the arrow is not the group's.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return 0;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// A parent that is not an item leaves m_holder null, and collect() then gathers nothing.
OptionGroup::OptionGroup(QObject *parent) : QObject(parent), m_holder(qobject_cast<QQuickItem *>(parent))
{
}

OptionGroup *OptionGroup::qmlAttachedProperties(QObject *object)
{
    return new OptionGroup(object);
}

void OptionGroup::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // The holder's choices are usually made after the property is set (a Repeater inside it).
    scheduleCollect();
    Q_EMIT enabledChanged();
}

void OptionGroup::scheduleCollect()
{
    if (m_collectPending)
        return;
    m_collectPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so that a change made while collecting can queue another
            // pass.
            m_collectPending = false;
            collect();
        },
        Qt::QueuedConnection);
}

void OptionGroup::schedulePlacement()
{
    if (m_placementPending)
        return;
    m_placementPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placementPending = false;
            placeTabStop();
        },
        Qt::QueuedConnection);
}

OptionGroup *OptionGroup::around(const QQuickItem *item)
{
    if (!item)
        return nullptr;
    for (QQuickItem *level = item->parentItem(); level; level = level->parentItem()) {
        auto *group = qobject_cast<OptionGroup *>(qmlAttachedPropertiesObject<OptionGroup>(level, false));
        // The nearest enabled group decides. An item it does not hold as a choice gets null, even
        // if a group further out exists.
        if (group && group->m_enabled)
            return group->m_choices.contains(const_cast<QQuickItem *>(item)) ? group : nullptr;
    }
    return nullptr;
}

void OptionGroup::release()
{
    for (const QPointer<QQuickItem> &choice : std::as_const(m_choices)) {
        if (choice) {
            choice->removeEventFilter(this);
            disconnect(choice, nullptr, this, nullptr);
            // A group that is switched off leaves its choices like this, each reachable by Tab;
            // otherwise placeTabStop() narrows them to one again.
            choice->setActiveFocusOnTab(true);
        }
    }
    for (const QPointer<QQuickItem> &level : std::as_const(m_levels)) {
        if (level)
            disconnect(level, nullptr, this, nullptr);
    }
    m_choices.clear();
    m_levels.clear();
}

void OptionGroup::collect()
{
    release();
    if (!m_enabled || !m_holder)
        return;
    // The notifier of "checked" is found by name as a QMetaMethod, so the slot must be one too.
    // schedulePlacement() has to remain a slot with this exact signature for the lookup to find
    // it.
    const QMetaMethod placement = metaObject()->method(metaObject()->indexOfSlot("schedulePlacement()"));
    QList<QQuickItem *> pending{m_holder};
    while (!pending.isEmpty()) {
        // Taking from the front and appending at the back walks the tree level by level, so a
        // button directly in the holder comes before one in a nested row. neighbour() steps
        // through the choices in this order.
        QQuickItem *level = pending.takeFirst();
        m_levels.append(level);
        connect(level, &QQuickItem::childrenChanged, this, &OptionGroup::scheduleCollect);
        for (QQuickItem *child : level->childItems()) {
            // A button ends its branch of the walk: items inside it are neither collected nor
            // watched.
            if (!optionGroupIsChoice(child)) {
                pending.append(child);
                continue;
            }
            m_choices.append(child);
            child->installEventFilter(this);
            const QMetaObject *meta = child->metaObject();
            connect(child, meta->property(meta->indexOfProperty("checked")).notifySignal(), this, placement);
            connect(child, &QQuickItem::visibleChanged, this, &OptionGroup::schedulePlacement);
            connect(child, &QQuickItem::enabledChanged, this, &OptionGroup::schedulePlacement);
            connect(child, &QQuickItem::activeFocusChanged, this, &OptionGroup::schedulePlacement);
        }
    }
    placeTabStop();
}

void OptionGroup::placeTabStop()
{
    // Three passes in order of priority: the choice with the focus, then a checked one, then the
    // first that can take the focus. The focused one leads so that the stop stays where the
    // keyboard is. If none qualifies, stop stays null and no choice is reached by Tab.
    QQuickItem *stop = nullptr;
    for (const QPointer<QQuickItem> &choice : std::as_const(m_choices)) {
        if (optionGroupCanTake(choice) && choice->hasActiveFocus())
            stop = choice;
    }
    for (const QPointer<QQuickItem> &choice : std::as_const(m_choices)) {
        if (!stop && optionGroupCanTake(choice) && choice->property("checked").toBool())
            stop = choice;
    }
    for (const QPointer<QQuickItem> &choice : std::as_const(m_choices)) {
        if (!stop && optionGroupCanTake(choice))
            stop = choice;
    }
    for (const QPointer<QQuickItem> &choice : std::as_const(m_choices)) {
        if (choice)
            choice->setActiveFocusOnTab(choice == stop);
    }
}

QQuickItem *OptionGroup::neighbour(const QQuickItem *from, int step) const
{
    const qsizetype count = m_choices.size();
    const qsizetype start = m_choices.indexOf(const_cast<QQuickItem *>(from));
    if (start < 0)
        return nullptr;
    // The offset stays below count, so the starting choice is not its own neighbour and a lone
    // choice yields null.
    for (qsizetype offset = 1; offset < count; ++offset) {
        // Wraps at both ends. The % operator keeps the sign, so count is added: with 4 choices,
        // going back from 0 gives (-1 + 4) % 4 = 3.
        QQuickItem *candidate = m_choices.at(((start + step * offset) % count + count) % count);
        if (optionGroupCanTake(candidate))
            return candidate;
    }
    return nullptr;
}

void OptionGroup::press(QQuickItem *choice)
{
    // Sending Space lets the button run its own click handling, which setting "checked" would
    // skip. The release is needed as well, since the click comes with it. Both events pass through
    // eventFilter() untouched, as Space is no arrow.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(choice, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(choice, &up);
}

bool OptionGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int step = optionGroupStep(static_cast<QKeyEvent *>(event));
    auto *from = qobject_cast<QQuickItem *>(watched);
    if (step == 0 || !from)
        return false;
    // The arrow stays with the group even when no other choice can take it, so that it never
    // scrolls the page instead.
    if (QQuickItem *to = neighbour(from, step)) {
        to->forceActiveFocus(Qt::TabFocusReason);
        press(to);
        // Placed at once rather than queued, so a Tab right after the arrow already finds the new
        // stop.
        placeTabStop();
    }
    return true;
}
