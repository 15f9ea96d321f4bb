#include "AccessibilityBusRules.h"

#include "ReadingRules.h"
#include "TreeRowPath.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// An element as the comparison tells it apart: role, name and description.
QString busRuleKey(const QString &role, const QString &name, const QString &description)
{
    return role + QChar(0x1f) + name + QChar(0x1f) + description;
}

// An element read as a text of its own.
bool busRuleIsText(const BusElement &element)
{
    return element.role == u"label" || element.role == u"static" || element.role == u"heading";
}

void busRuleCollect(const BusElement &element, QHash<QString, QList<const BusElement *>> &elements)
{
    for (const BusElement &child : element.children) {
        elements[busRuleKey(child.role, child.name, child.description)].append(&child);
        busRuleCollect(child, elements);
    }
}

// Whether `element` holds a control: a dialog read as an alert holds its buttons, while an alert that
// holds none is a note said out in the page, read by its text alone.
bool busRuleHoldsControl(const BusElement &element)
{
    return std::any_of(element.children.cbegin(), element.children.cend(), [](const BusElement &child) {
        return AccessibilityBusRules::isControl(child) || busRuleHoldsControl(child);
    });
}

QString busRuleLabel(const BusElement &element)
{
    return element.role + u" \"" + element.name.left(80) + u'"';
}

// The texts inside a list row, in order: what a row with no name of its own is read by.
void busRuleContentWords(const BusElement &element, const QSet<const BusElement *> &shown, QStringList &words)
{
    for (const BusElement &child : element.children) {
        if (!shown.contains(&child))
            continue;
        if (busRuleIsText(child) && !child.name.simplified().isEmpty())
            words.append(child.name.simplified());
        busRuleContentWords(child, shown, words);
    }
}

struct BusRuleWalk
{
    const QSet<const BusElement *> &shown;
    QStringList found;
    QHash<std::pair<QString, QString>, int> namesInScope;

    // `ancestors`: the shown elements around `element`, the window's children first; `list` and
    // `dialog`: the names of the list and the dialog it lies in, empty outside one; `tree`: the rows
    // met so far in the tree it lies in, none outside one.
    void visit(const BusElement &element, QList<const BusElement *> ancestors, QString list, QString dialog,
               TreeRowPath *tree = nullptr)
    {
        // A tree's row, and what it holds, are named once among the rows under the same folder.
        if (tree && element.role == u"table cell")
            list += u" › "_qs + tree->place(element.name.simplified(), element.description);
        check(element, ancestors, list, dialog);
        TreeRowPath rows;
        if (element.role == u"tree")
            tree = &rows;
        if (element.role == u"list" || element.role == u"tree")
            list = element.name.isEmpty() ? u"(unnamed list)"_qs : element.name;
        if (element.role == u"dialog" || element.role == u"alert") {
            dialog = element.name.isEmpty() ? u"(unnamed dialog)"_qs : element.name;
            list.clear();
            tree = nullptr;
        }
        ancestors.append(&element);
        for (const BusElement &child : element.children) {
            if (shown.contains(&child))
                visit(child, ancestors, list, dialog, tree);
        }
    }

    // The rules on one element: its text, its nesting and, for a control, its name.
    void check(const BusElement &element, const QList<const BusElement *> &ancestors, const QString &list,
               const QString &dialog)
    {
        const QString name = element.name.simplified();
        const QString where = busRuleLabel(element);
        if (busRuleIsText(element) && AccessibleTree::isEmptyText(name))
            found.append(u"an empty or punctuation-only text: "_qs + where);
        if ((element.role == u"dialog" || (element.role == u"alert" && busRuleHoldsControl(element))) &&
            (name.isEmpty() || element.description.simplified().isEmpty()))
            found.append(u"a dialog without its title as name and its message as description: "_qs + where);
        for (const BusElement *around : ancestors) {
            if (busRuleIsText(element) && !name.isEmpty() &&
                (ReadingRules::readsAgain(around->name, name) ||
                 ReadingRules::readsAgain(around->description, name))) {
                found.append(u"a text read again inside an element that already reads it: "_qs + where +
                             u" inside "_qs + busRuleLabel(*around));
                break;
            }
        }
        if (!AccessibilityBusRules::isControl(element))
            return;
        QString readAs = name;
        if ((element.role == u"list item" || element.role == u"table cell") && readAs.isEmpty()) {
            QStringList words;
            busRuleContentWords(element, shown, words);
            readAs = words.join(u' ');
        }
        if (readAs.isEmpty()) {
            found.append(u"a control without a name: "_qs + where);
            return;
        }
        const QString scope = !list.isEmpty() ? u"list "_qs + list : !dialog.isEmpty() ? u"dialog "_qs + dialog
                                                                                         : u"window"_qs;
        if (++namesInScope[{scope, readAs}] == 2)
            found.append(u"the name \""_qs + readAs + u"\" repeats in the "_qs + scope);
    }

    // A text that says again what a control beside it is read by: the whole name or description of a
    // control held by the same element, or, anywhere in the same list row, also the part of its name set
    // off by a colon or comma.
    void checkBeside(const BusElement &element, const BusElement *row)
    {
        for (const BusElement &child : element.children) {
            if (!shown.contains(&child))
                continue;
            const QString words = child.name.simplified();
            if (busRuleIsText(child) && !words.isEmpty()) {
                const BusElement *control = row ? repeatedControl(*row, words, true) : nullptr;
                if (!control)
                    control = repeatedControl(element, words, false);
                if (control)
                    found.append(u"a text that repeats a control beside it: "_qs + busRuleLabel(child) +
                                 u" beside "_qs + busRuleLabel(*control));
            }
            checkBeside(child, child.role == u"list item" || child.role == u"table cell" ? &child : row);
        }
    }

    // The control that `words` repeat: with `inRow`, anywhere under `region` and also one whose name
    // holds them as a part; else among the elements `region` holds itself.
    const BusElement *repeatedControl(const BusElement &region, const QString &words, bool inRow) const
    {
        for (const BusElement &child : region.children) {
            if (!shown.contains(&child))
                continue;
            if (!AccessibilityBusRules::isControl(child)) {
                if (const BusElement *found = inRow ? repeatedControl(child, words, inRow) : nullptr)
                    return found;
                continue;
            }
            const QString name = child.name.simplified();
            if (name == words || child.description.simplified() == words ||
                (inRow && AccessibleTree::repeatsControl(name, words)))
                return &child;
        }
        return nullptr;
    }
};

// The shown part of the bus's tree as the rules shared with the screen's walk read it.
ReadElement busRuleReadElement(const BusElement &element, const QSet<const BusElement *> &shown)
{
    ReadElement read;
    read.label = busRuleLabel(element);
    read.name = element.name;
    read.description = element.description;
    read.value = element.text;
    read.isText = busRuleIsText(element);
    read.isHeading = element.role == u"heading";
    read.isContainer = element.role == u"dialog" || element.role == u"panel";
    read.isControl = AccessibilityBusRules::isControl(element);
    read.isList = element.role == u"list";
    read.isTree = element.role == u"tree";
    read.isRow = element.role == u"list item" || element.role == u"table cell";
    read.isTreeItem = element.role == u"table cell";
    read.checkable = element.has("checkable");
    read.checked = element.has("checked");
    read.selectable = element.has("selectable");
    read.selected = element.has("selected");
    read.expandable = element.has("expandable");
    read.expanded = element.has("expanded");
    read.collapsed = element.has("collapsed");
    for (const BusElement &child : element.children) {
        if (shown.contains(&child))
            read.children.append(busRuleReadElement(child, shown));
    }
    return read;
}

} // namespace

bool AccessibilityBusRules::isControl(const BusElement &element)
{
    static const QSet<QString> controls = {
        u"push button"_qs, u"toggle button"_qs, u"check box"_qs, u"radio button"_qs, u"list item"_qs,
        u"table cell"_qs,  u"page tab"_qs,      u"menu item"_qs, u"combo box"_qs,    u"link"_qs};
    return controls.contains(element.role) ||
           ((element.role == u"text" || element.role == u"entry") && element.has("editable"));
}

bool AccessibilityBusRules::changesStateWhenPressed(const BusElement &element)
{
    static const QSet<QString> holdingAValue = {u"check box"_qs,   u"radio button"_qs, u"toggle button"_qs,
                                                u"slider"_qs,      u"spin button"_qs,  u"combo box"_qs,
                                                u"switch"_qs,      u"dial"_qs};
    return holdingAValue.contains(element.role) || element.has("checkable");
}

QString AccessibilityBusRules::busRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
        return u"push button"_qs;
    case QAccessible::CheckBox:
        return u"check box"_qs;
    case QAccessible::RadioButton:
        return u"radio button"_qs;
    case QAccessible::StaticText:
        return u"label"_qs;
    case QAccessible::Heading:
        return u"heading"_qs;
    case QAccessible::Grouping:
    case QAccessible::Pane:
        return u"panel"_qs;
    case QAccessible::MenuBar:
        return u"menu bar"_qs;
    case QAccessible::ScrollBar:
        return u"scroll bar"_qs;
    case QAccessible::Chart:
        return u"chart"_qs;
    case QAccessible::List:
        return u"list"_qs;
    case QAccessible::ListItem:
        return u"list item"_qs;
    case QAccessible::Tree:
        return u"tree"_qs;
    // Qt 6.4's bridge hands a tree's item to the bus as a table cell of the tree.
    case QAccessible::TreeItem:
        return u"table cell"_qs;
    case QAccessible::Dialog:
        return u"dialog"_qs;
    case QAccessible::PageTab:
        return u"page tab"_qs;
    case QAccessible::PageTabList:
        return u"page tab list"_qs;
    case QAccessible::ComboBox:
        return u"combo box"_qs;
    case QAccessible::Client:
        return u"filler"_qs;
    case QAccessible::Graphic:
        return u"image"_qs;
    case QAccessible::EditableText:
        return u"text"_qs;
    case QAccessible::ToolTip:
        return u"tool tip"_qs;
    case QAccessible::AlertMessage:
        return u"alert"_qs;
    case QAccessible::PopupMenu:
        return u"menu"_qs;
    case QAccessible::MenuItem:
        return u"menu item"_qs;
    case QAccessible::Link:
        return u"link"_qs;
    case QAccessible::ProgressBar:
        return u"progress bar"_qs;
    case QAccessible::Separator:
        return u"separator"_qs;
    default:
        return {};
    }
}

AccessibilityBusRules::Comparison AccessibilityBusRules::compare(const QList<AccessibleNode> &walked,
                                                                 const BusElement &window)
{
    QHash<QString, QList<const BusElement *>> elements;
    busRuleCollect(window, elements);
    Comparison comparison;
    for (const AccessibleNode &node : walked) {
        if (!node.exposed)
            continue;
        const QString role = busRole(node.role);
        const QString where = QString::fromLatin1(node.item->metaObject()->className()) + u" \""_qs +
                              node.item->objectName() + u"\" ("_qs + node.name.left(80) + u')';
        if (role.isEmpty()) {
            comparison.differences.append(u"no bus role known for the role "_qs + QString::number(node.role) +
                                          u" of "_qs + where);
            continue;
        }
        QList<const BusElement *> &same = elements[busRuleKey(role, node.name, node.description)];
        if (same.isEmpty()) {
            comparison.differences.append(u"not on the bus as "_qs + role + u" | "_qs + node.name.left(80) +
                                          u" | "_qs + node.description.left(80) + u": "_qs + where);
            continue;
        }
        // Elements alike in all three (two unnamed scroll bars) pair in tree order, those in view first:
        // every element the walk reaches is shown, and the bus says so of those in view.
        const auto inView = std::find_if(same.begin(), same.end(), [](const BusElement *e) { return e->has("visible"); });
        comparison.shown.insert(inView != same.end() ? *inView : same.first());
        same.erase(inView != same.end() ? inView : same.begin());
    }
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        for (const BusElement *element : it.value()) {
            if (!element->has("visible"))
                continue;
            comparison.differences.append(u"on the bus in view but not in the screen's walk: "_qs + element->role +
                                          u" | "_qs + element->name.left(80) + u" | "_qs +
                                          element->description.left(80));
            comparison.shown.insert(element);
        }
    }
    return comparison;
}

QStringList AccessibilityBusRules::problems(const BusElement &window, const QSet<const BusElement *> &shown)
{
    BusRuleWalk walk{shown, {}, {}};
    for (const BusElement &child : window.children) {
        if (shown.contains(&child))
            walk.visit(child, {}, {}, {});
    }
    walk.checkBeside(window, nullptr);
    return walk.found + ReadingRules::problems(busRuleReadElement(window, shown));
}
