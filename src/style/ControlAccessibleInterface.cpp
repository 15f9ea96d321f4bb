#include "ControlAccessibleInterface.h"

#include "AccessibleStateNotifier.h"
#include "AccessibleText.h"
#include "OptionGroup.h"
#include "Symbols.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QQuickItem>
#include <QTextDocumentFragment>

namespace {

// Set while Qt Quick's own interface for a control is being made, so that the factory below lets
// Qt Quick answer that one request.
bool makingQuickInterface = false;

QAccessibleInterface *controlInterfaceFactory(const QString &className, QObject *object)
{
    if (makingQuickInterface || className != u"QQuickControl")
        return nullptr;
    auto *control = qobject_cast<QQuickItem *>(object);
    if (!control)
        return nullptr;
    // Asked again, the request walks on to Qt Quick's factory, which keys on QQuickItem, and
    // registers Qt Quick's interface under the control. The request this factory answers then
    // registers this interface in its place, so that every later request for the control gets it;
    // this interface deletes Qt Quick's when it goes.
    makingQuickInterface = true;
    QAccessibleInterface *quick = QAccessible::queryAccessibleInterface(control);
    makingQuickInterface = false;
    if (!quick)
        return nullptr;
    return new ControlAccessibleInterface(control, quick);
}

// Whether assistive technology reaches `item` as an element of its own that is not a text.
bool controlHoldsElement(QQuickItem *item)
{
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached")) {
            if (child->property("ignored").toBool())
                return false;
            const int role = child->property("role").toInt();
            return role != QAccessible::StaticText && role != QAccessible::Heading &&
                   role != QAccessible::NoRole;
        }
    }
    return false;
}

// The words the texts inside `item` show, symbols aside, up to the elements of their own inside it.
void controlShownWords(QQuickItem *item, QStringList &words)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0 || controlHoldsElement(child))
            continue;
        if (child->inherits("QQuickText") &&
            child->property("font").value<QFont>().family() != Symbols::fontFamily()) {
            QString text = child->property("text").toString();
            constexpr int plainTextFormat = 0; // Text.PlainText
            if (child->property("textFormat").toInt() != plainTextFormat && Qt::mightBeRichText(text))
                text = QTextDocumentFragment::fromHtml(text).toPlainText();
            if (!text.simplified().isEmpty())
                words.append(text.simplified());
        }
        controlShownWords(child, words);
    }
}

} // namespace

void ControlAccessibleInterface::install()
{
    QAccessible::installFactory(controlInterfaceFactory);
}

ControlAccessibleInterface::ControlAccessibleInterface(QQuickItem *control,
                                                       QAccessibleInterface *quickInterface)
    : m_control(control), m_quick(quickInterface), m_quickId(QAccessible::uniqueId(quickInterface))
{
    m_enabledWatch = QObject::connect(control, &QQuickItem::enabledChanged, control, [control] {
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(control, changed);
        QAccessible::updateAccessibility(&event);
    });
    // A row a list reuses may come to hold something to show, or nothing: both properties are watched.
    QAccessible::State changed;
    changed.expandable = true;
    changed.expanded = true;
    changed.collapsed = true;
    m_expandedWatch = AccessibleStateNotifier::watch(control, "expanded", changed);
    m_expandableWatch = AccessibleStateNotifier::watch(control, "expandable", changed);
}

ControlAccessibleInterface::~ControlAccessibleInterface()
{
    QObject::disconnect(m_enabledWatch);
    delete m_expandedWatch;
    delete m_expandableWatch;
    // Qt Quick's interface stays registered under the control until it is deleted here.
    QAccessible::deleteAccessibleInterface(m_quickId);
}

bool ControlAccessibleInterface::isValid() const
{
    return m_control && m_quick->isValid();
}

QObject *ControlAccessibleInterface::object() const
{
    return m_control;
}

QWindow *ControlAccessibleInterface::window() const
{
    return m_quick->window();
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
ControlAccessibleInterface::relations(QAccessible::Relation match) const
{
    return m_quick->relations(match);
}

QAccessibleInterface *ControlAccessibleInterface::focusChild() const
{
    return m_quick->focusChild();
}

QAccessibleInterface *ControlAccessibleInterface::childAt(int x, int y) const
{
    return m_quick->childAt(x, y);
}

QAccessibleInterface *ControlAccessibleInterface::parent() const
{
    return m_quick->parent();
}

QAccessibleInterface *ControlAccessibleInterface::child(int index) const
{
    return m_quick->child(index);
}

int ControlAccessibleInterface::childCount() const
{
    return m_quick->childCount();
}

int ControlAccessibleInterface::indexOfChild(const QAccessibleInterface *child) const
{
    return m_quick->indexOfChild(child);
}

QString ControlAccessibleInterface::text(QAccessible::Text t) const
{
    const QString told = m_quick->text(t);
    if (t != QAccessible::Description || !m_control)
        return told;
    switch (role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::Link:
        break;
    default:
        return told;
    }
    // A control named otherwise than the label it shows reads that label first in its description, so
    // that the words on screen are heard with it.
    QStringList shown;
    controlShownWords(m_control, shown);
    const QString name = m_quick->text(QAccessible::Name).simplified();
    QStringList unsaid;
    for (const QString &words : std::as_const(shown)) {
        if (!name.contains(words) && !told.simplified().contains(words) && !unsaid.contains(words))
            unsaid.append(words);
    }
    return unsaid.isEmpty() ? told : AccessibleText::joined({unsaid.join(u' '), told});
}

void ControlAccessibleInterface::setText(QAccessible::Text t, const QString &text)
{
    m_quick->setText(t, text);
}

QRect ControlAccessibleInterface::rect() const
{
    return m_quick->rect();
}

QAccessible::Role ControlAccessibleInterface::role() const
{
    // Qt Quick gives a control its own role back whenever assistive technology arrives, over the
    // role the screen set; a screen that reads a control in another role says so in `accessibleRole`.
    if (m_control) {
        const QVariant declared = m_control->property("accessibleRole");
        if (declared.isValid() && declared.toInt() != QAccessible::NoRole)
            return QAccessible::Role(declared.toInt());
    }
    return m_quick->role();
}

QAccessible::State ControlAccessibleInterface::state() const
{
    QAccessible::State state = m_quick->state();
    if (m_control && !m_control->isEnabled()) {
        state.disabled = true;
        state.focusable = false;
    } else if (OptionGroup::around(m_control)) {
        // One Tab stop stands for the whole group; the arrow keys take the focus to every choice.
        state.focusable = true;
    }
    if (hasExpandedState()) {
        const bool expanded = m_control->property("expanded").toBool();
        state.expandable = true;
        state.expanded = expanded;
        state.collapsed = !expanded;
    }
    return state;
}

QColor ControlAccessibleInterface::foregroundColor() const
{
    return m_quick->foregroundColor();
}

QColor ControlAccessibleInterface::backgroundColor() const
{
    return m_quick->backgroundColor();
}

void *ControlAccessibleInterface::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return m_quick->interface_cast(type);
}

bool ControlAccessibleInterface::hasExpandedState() const
{
    if (!m_control)
        return false;
    const QMetaObject *meta = m_control->metaObject();
    const int index = meta->indexOfProperty("expanded");
    if (index < 0 || meta->property(index).metaType().id() != QMetaType::Bool)
        return false;
    // A row of a tree that has nothing inside it says so with `expandable: false`.
    const int expandable = meta->indexOfProperty("expandable");
    return expandable < 0 || meta->property(expandable).metaType().id() != QMetaType::Bool ||
           meta->property(expandable).read(m_control).toBool();
}

QAccessibleActionInterface *ControlAccessibleInterface::quickActions() const
{
    return m_quick->actionInterface();
}

QStringList ControlAccessibleInterface::actionNames() const
{
    QStringList names = quickActions() ? quickActions()->actionNames() : QStringList();
    // Qt Quick offers no action on a list row; opening it is a press, as on a button.
    if (role() == QAccessible::ListItem && !names.contains(pressAction()) && m_control &&
        m_control->isEnabled())
        names.prepend(pressAction());
    return names;
}

QString ControlAccessibleInterface::localizedActionDescription(const QString &name) const
{
    return quickActions() ? quickActions()->localizedActionDescription(name)
                          : QAccessibleActionInterface::localizedActionDescription(name);
}

void ControlAccessibleInterface::doAction(const QString &actionName)
{
    if (!m_control || !actionNames().contains(actionName))
        return;
    // A list row is pressed as Space presses it, so that it opens as from the keyboard; Qt Quick's
    // interface runs every other action.
    if (actionName == pressAction() && role() == QAccessible::ListItem) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(m_control, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(m_control, &release);
        return;
    }
    if (quickActions())
        quickActions()->doAction(actionName);
}

QStringList ControlAccessibleInterface::keyBindingsForAction(const QString &actionName) const
{
    return quickActions() ? quickActions()->keyBindingsForAction(actionName) : QStringList();
}
