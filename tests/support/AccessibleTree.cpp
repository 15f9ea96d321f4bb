#include "AccessibleTree.h"

#include <QAccessibleInterface>
#include <QHash>
#include <QQuickItem>

#include <utility>

namespace {

bool accessibleTreeShows(const QQuickItem *item)
{
    return item->isVisible() && item->opacity() > 0;
}

QString accessibleTreeLabel(const QQuickItem *item, const QString &name)
{
    const QString objectName = item->objectName().isEmpty() ? QString() : u" \"" + item->objectName() + u'"';
    return QString::fromLatin1(item->metaObject()->className()) + objectName +
           (name.isEmpty() ? QString() : u" (" + name + u')');
}

// An item that reacts to clicks through a tap handler or a mouse area of its own.
bool accessibleTreeTakesClicks(const QQuickItem *item)
{
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            return true;
    }
    for (const QQuickItem *child : item->childItems()) {
        if (child->inherits("QQuickMouseArea") && child->isEnabled() && child->isVisible())
            return true;
    }
    return false;
}

struct AccessibleTreeWalk
{
    QList<AccessibleNode> nodes;
    QStringList unreadable;

    void visit(QQuickItem *item, QString list, QString dialog, bool insideInteractive)
    {
        if (!accessibleTreeShows(item))
            return;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        bool interactive = false;
        if (iface) {
            AccessibleNode node{item,
                                iface->role(),
                                iface->text(QAccessible::Name),
                                iface->text(QAccessible::Description),
                                iface->state(),
                                list,
                                dialog};
            interactive = node.isInteractive();
            nodes.append(node);
            if (node.role == QAccessible::List)
                list = node.name.isEmpty() ? accessibleTreeLabel(item, {}) : node.name;
            if (node.role == QAccessible::Dialog) {
                dialog = node.name.isEmpty() ? accessibleTreeLabel(item, {}) : node.name;
                list.clear();
            }
        }
        const bool reachable = item->activeFocusOnTab() || accessibleTreeTakesClicks(item);
        if (reachable && !interactive && !insideInteractive)
            unreadable.append(u"no role or name for a Tab stop or click area: " +
                              accessibleTreeLabel(item, {}));
        for (QQuickItem *child : item->childItems())
            visit(child, list, dialog, insideInteractive || interactive);
    }
};

} // namespace

bool AccessibleNode::isInteractive() const
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ListItem:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::Link:
        return true;
    case QAccessible::EditableText:
        return !state.readOnly && item->property("readOnly").toBool() == false;
    default:
        return item->activeFocusOnTab();
    }
}

void AccessibleTree::activate()
{
    QAccessible::setActive(true);
}

QList<AccessibleNode> AccessibleTree::collect(QQuickItem *root)
{
    AccessibleTreeWalk walk;
    walk.visit(root, {}, {}, false);
    return walk.nodes;
}

QStringList AccessibleTree::problems(QQuickItem *root)
{
    AccessibleTreeWalk walk;
    walk.visit(root, {}, {}, false);
    QStringList found = walk.unreadable;
    QHash<std::pair<QString, QString>, int> namesInScope;
    for (const AccessibleNode &node : std::as_const(walk.nodes)) {
        const QString where = accessibleTreeLabel(node.item, node.name);
        if (node.role == QAccessible::Dialog && (node.name.isEmpty() || node.description.isEmpty()))
            found.append(u"a dialog without its title as name and its message as description: " + where);
        // Qt Quick gives a button its own role back once a screen reader is there, so only a check
        // box control stays a check box.
        const bool isCheckBoxControl = node.item->inherits("QQuickCheckBox");
        if (node.role == QAccessible::CheckBox && node.item->inherits("QQuickAbstractButton") &&
            !isCheckBoxControl)
            found.append(u"a tick box built on a button, which screen readers hear as a push button: " +
                         where);
        if (isCheckBoxControl) {
            const auto checkState = node.item->property("checkState").toInt();
            if (bool(node.state.checked) != (checkState == Qt::Checked) ||
                bool(node.state.checkStateMixed) != (checkState == Qt::PartiallyChecked))
                found.append(u"a tick box whose checked or mixed state differs from what it shows: " + where);
        }
        if (!node.isInteractive())
            continue;
        if (node.role == QAccessible::NoRole || node.role == QAccessible::Client)
            found.append(u"an interactive item without a role: " + where);
        if (node.name.trimmed().isEmpty())
            found.append(u"an interactive item without a name: " + where);
        if (bool(node.state.disabled) == node.item->isEnabled())
            found.append(u"an item whose disabled state differs from what it shows: " + where);
        const QString scope = !node.list.isEmpty()     ? u"list " + node.list
                              : !node.dialog.isEmpty() ? u"dialog " + node.dialog
                                                       : QStringLiteral("screen");
        if (++namesInScope[{scope, node.name}] == 2)
            found.append(u"the name \"" + node.name + u"\" repeats in the " + scope);
    }
    return found;
}

const AccessibleNode *AccessibleTree::find(const QList<AccessibleNode> &nodes, const QString &name,
                                           QAccessible::Role role)
{
    for (const AccessibleNode &node : nodes) {
        if (node.name == name && (role == QAccessible::NoRole || node.role == role))
            return &node;
    }
    return nullptr;
}
