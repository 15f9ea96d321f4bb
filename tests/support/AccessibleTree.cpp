/*
 * Compares what a Qt Quick screen shows with what assistive technology is told about it, and
 * reports the differences as sentences. A depth-first walk pairs each shown item with its
 * accessibility interface and passes the surroundings down in a Scope. Checks that need only the
 * ancestors run during the walk; those that compare an item with its neighbours or contents run
 * afterwards, over the lists the walk filled. The last comparison reads Qt's own interface tree,
 * which is walked separately from the items.
 */
#include "AccessibleTree.h"

#include "AccessibleElement.h"
#include "AccessibleItem.h"
#include "ReadingRules.h"
#include "TreeRowPath.h"

#include <QAccessibleInterface>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// A text waiting for the final comparison with the interface tree; the item serves to name it in
// the report.
struct AccessibleTreeShownText
{
    QQuickItem *item;
    QString text;
};

// What an element around an item already reads aloud: its name, description and value.
struct AccessibleTreeReading
{
    QString words;
    QString where;
};

// Holds the results of one walk. visit() fills the lists in tree order, parents before children,
// and the checks that compare whole lists may run only after it has returned.
struct AccessibleTreeWalk
{
    QList<AccessibleNode> nodes;
    QStringList unreadable;
    QList<AccessibleTreeShownText> texts;
    QStringList misread;

    // Passed by value, so what an item changes reaches its descendants but not its siblings.
    struct Scope
    {
        QString list;
        QString dialog;
        bool insideInteractive = false;
        bool ignored = false;
        QQuickItem *listItem = nullptr;
        // Also set once a clickable row has been reported, so the click areas inside it are not
        // reported again.
        bool insideRow = false;
        // What the exposed elements around the item read.
        QList<AccessibleTreeReading> readings = {};
        // The nearest element around the item marked as read as one; empty outside one.
        QString combined = {};
        // The row of a list around the item; none outside one.
        QQuickItem *region = nullptr;
        // The element the item's own element lies in, as a screen reader meets them.
        ReadElement *element = nullptr;
    };

    // A text exposed on its own and where its neighbours are: the list row it lies in, else the item
    // that holds it.
    struct RegionText
    {
        AccessibleNode node;
        QString words;
        QQuickItem *region = nullptr;
    };
    QList<RegionText> regionTexts;
    // The window and the elements in it.
    ReadElement window;

    void visit(QQuickItem *item)
    {
        // The window becomes the outermost reading element, which gives elements without an
        // exposed ancestor a place to hang. An item outside a window leaves its name and label
        // empty.
        if (item->window()) {
            if (QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(item->window())) {
                window.name = frame->text(QAccessible::Name);
                window.label = u"the window \""_qs + window.name + u'"';
            }
        }
        Scope scope{{}, {}, false};
        scope.element = &window;
        visit(item, scope);
    }

    void visit(QQuickItem *item, Scope scope)
    {
        // Returning here leaves out the whole subtree, so nothing below a hidden or fully
        // transparent item is recorded or checked.
        if (!AccessibleItem::shows(item))
            return;
        QString &list = scope.list;
        QString &dialog = scope.dialog;
        // Kept from before the item changes the scope: the checks below ask whether the item lies
        // inside a control, not whether it is one.
        const bool insideInteractive = scope.insideInteractive;
        // Once an ancestor is ignored, the flag stays set for everything below it.
        scope.ignored = scope.ignored || AccessibleItem::ignores(item);
        // A text the screen names itself for assistive technology is read by that name; a label
        // inside a control is read in the control's name.
        if (!scope.ignored && !insideInteractive && AccessibleItem::isText(item) && item->width() > 0 &&
            item->height() > 0 && !AccessibleItem::named(item)) {
            const QString text = AccessibleItem::shownText(item);
            if (!text.isEmpty())
                texts.append({item, text});
        }
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        bool interactive = false;
        if (iface) {
            // Takes the list and dialog names as they are outside the item, so a list is not
            // counted as lying in itself while its rows carry its name.
            AccessibleNode node{item,
                                iface->role(),
                                iface->text(QAccessible::Name),
                                iface->text(QAccessible::Description),
                                iface->state(),
                                list,
                                dialog,
                                AccessibleItem::exposes(item)};
            interactive = node.isInteractive();
            nodes.append(node);
            checkNode(node, scope);
            if (AccessibleItem::exposes(item)) {
                // Has to come before the item's own name, description and value join the readings,
                // and before `combined` is set below; otherwise a text would be reported as
                // repeating itself.
                checkReadOnce(node, scope);
                scope.element->children.append(readElement(node, iface));
                // Points into the parent's list of children, which may move its elements when it
                // grows. That holds because the next sibling is appended only after this item's
                // whole subtree has been walked.
                scope.element = &scope.element->children.last();
                const QString where = AccessibleItem::label(item, node.name);
                if (AccessibleItem::readsAsText(item, node.role)) {
                    const QString words =
                        node.name.isEmpty() ? AccessibleItem::shownText(item) : node.name.simplified();
                    if (!words.isEmpty())
                        regionTexts.append({node, words, scope.region ? scope.region : item->parentItem()});
                }
                // Added from the outside in, so checkReadOnce() meets the outermost element first.
                for (const QString &words : {node.name, node.description, iface->text(QAccessible::Value)}) {
                    if (!words.simplified().isEmpty())
                        scope.readings.append({words.simplified(), where});
                }
            }
            if (AccessibleElement::isCombined(item))
                scope.combined = AccessibleItem::label(item, node.name) + u", read as one element";
            if (node.role == QAccessible::List || node.role == QAccessible::Tree) {
                // An unnamed list is known by its label, so a non-empty `list` also tells that an
                // item lies in one.
                list = node.name.isEmpty() ? AccessibleItem::label(item, {}) : node.name;
                scope.listItem = item;
                scope.insideRow = false;
            }
            if (node.role == QAccessible::Dialog) {
                dialog = node.name.isEmpty() ? AccessibleItem::label(item, {}) : node.name;
                // A dialog starts a context of its own: what it holds is compared within the
                // dialog, even when the dialog's item sits inside a list.
                list.clear();
                scope.listItem = nullptr;
            }
            const bool isRow = node.role == QAccessible::ListItem || node.role == QAccessible::TreeItem;
            if (isRow)
                scope.insideRow = true;
            // A row that is not exposed still counts as a row for the click check, but does not
            // become the region in which texts and controls are compared.
            if (isRow && AccessibleItem::exposes(item))
                scope.region = item;
        }
        const bool takesClicks = AccessibleItem::takesClicks(item) || item->inherits("QQuickAbstractButton");
        // A Tab stop counts even if it takes no clicks. Inside a control neither counts, since the
        // control around it is what gets read.
        const bool reachable = item->activeFocusOnTab() || AccessibleItem::takesClicks(item);
        if (reachable && !interactive && !insideInteractive)
            unreadable.append(u"no role or name for a Tab stop or click area: " +
                              AccessibleItem::label(item, {}));
        if (takesClicks && !scope.insideRow && AccessibleItem::spansRow(item, scope.listItem)) {
            if (!iface || (iface->role() != QAccessible::ListItem && iface->role() != QAccessible::TreeItem))
                misread.append(
                    u"a row of the list \"" + list + u"\" that takes clicks but is not a list item: " +
                    AccessibleItem::label(item, iface ? iface->text(QAccessible::Name) : QString()));
            scope.insideRow = true;
        }
        scope.insideInteractive = insideInteractive || interactive;
        for (QQuickItem *child : item->childItems())
            visit(child, scope);
    }

    // A text exposed on its own inside an element that reads it already is heard twice: inside an
    // element marked as read as one, or one whose name, description or value says its words.
    void checkReadOnce(const AccessibleNode &node, const Scope &scope)
    {
        if (!AccessibleItem::readsAsText(node.item, node.role))
            return;
        const QString words =
            node.name.isEmpty() ? AccessibleItem::shownText(node.item) : node.name.simplified();
        if (words.isEmpty())
            return;
        // An element marked as read as one settles the question by itself; the readings are
        // searched only when there is none.
        QString around = scope.combined;
        for (qsizetype i = 0; around.isEmpty() && i < scope.readings.size(); ++i) {
            if (ReadingRules::readsAgain(scope.readings[i].words, words))
                around = scope.readings[i].where;
        }
        if (!around.isEmpty())
            misread.append(u"a text read again inside an element that already reads it: \"" + words.left(80) +
                           u"\" (" + AccessibleItem::label(node.item, {}) + u") inside " + around);
    }

    static ReadElement readElement(const AccessibleNode &node, QAccessibleInterface *iface)
    {
        // Copies the state of this element alone; visit() adds the children as it reaches them.
        ReadElement element;
        element.label = AccessibleItem::label(node.item, node.name);
        element.name = node.name;
        element.description = node.description;
        element.value = iface->text(QAccessible::Value);
        element.isText = AccessibleItem::readsAsText(node.item, node.role);
        element.isHeading = node.role == QAccessible::Heading;
        element.isContainer = node.role == QAccessible::Dialog || node.role == QAccessible::Pane ||
                              node.role == QAccessible::Grouping;
        element.isControl = node.isInteractive();
        element.isList = node.role == QAccessible::List;
        element.isTree = node.role == QAccessible::Tree;
        element.isRow = node.role == QAccessible::ListItem || node.role == QAccessible::TreeItem;
        element.isTreeItem = node.role == QAccessible::TreeItem;
        element.checkable = node.state.checkable;
        element.checked = node.state.checked;
        element.selectable = node.state.selectable;
        element.selected = node.state.selected;
        element.expandable = node.state.expandable;
        element.expanded = node.state.expanded;
        element.collapsed = node.state.collapsed;
        return element;
    }

    // A text that says again what a control beside it (in the same list row, or held by the same
    // item) is read by: its whole name or description, or the part of its name set off by a colon or
    // comma.
    void checkSiblingRepeats()
    {
        // Each text is reported once, beside the first control that matches. A control that
        // contains the text is passed over, because there checkReadOnce() looks for the
        // repetition.
        for (const RegionText &text : std::as_const(regionTexts)) {
            for (const AccessibleNode &control : std::as_const(nodes)) {
                if (control.item == text.node.item || !control.isInteractive() ||
                    control.item->isAncestorOf(text.node.item) || !text.region ||
                    (text.region != control.item && !text.region->isAncestorOf(control.item)) ||
                    !AccessibleItem::exposes(control.item))
                    continue;
                // A text "Downloads" beside a tick box named "Select: Downloads" is reported. A
                // description has to match as a whole; parts of it are not tried.
                if (AccessibleTree::repeatsControl(control.name, text.words) ||
                    control.description.simplified() == text.words) {
                    misread.append(u"a text that repeats a control beside it: \"" + text.words.left(80) +
                                   u"\" (" + AccessibleItem::label(text.node.item, {}) + u") beside " +
                                   AccessibleItem::label(control.item, control.name));
                    break;
                }
            }
        }
    }

    // The words each shown text item under `item` shows, in tree order; symbols aside, and not inside
    // an element of its own that `stopAt` says is read on its own.
    template <typename Stop> static void shownTexts(QQuickItem *item, QStringList &texts, const Stop &stopAt)
    {
        // Looks at descendants only, so a text that `item` itself shows is not collected. A child
        // that `stopAt` picks is left out together with everything inside it.
        for (QQuickItem *child : item->childItems()) {
            if (!AccessibleItem::shows(child) || stopAt(child))
                continue;
            if (AccessibleItem::isText(child) && !AccessibleItem::isSymbol(child) && child->width() > 0 &&
                child->height() > 0) {
                const QString text = AccessibleItem::shownText(child);
                if (!text.isEmpty())
                    texts.append(text);
            }
            shownTexts(child, texts, stopAt);
        }
    }

    static QString reading(const AccessibleNode &node)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(node.item);
        const QString heard = node.name + u'\n' + node.description + u'\n' +
                              (iface ? iface->text(QAccessible::Value) : QString());
        // Simplified to single spaces, as shownText() does for the text on screen, so the two can
        // be compared with contains().
        return heard.simplified();
    }

    // A row of a list or a tree reads every text it shows: in its own name, description or value, or
    // in those of an element inside it.
    void checkRowTexts()
    {
        for (const AccessibleNode &row : std::as_const(nodes)) {
            if ((row.role != QAccessible::ListItem && row.role != QAccessible::TreeItem) ||
                !AccessibleItem::exposes(row.item))
                continue;
            // A line break parts the readings of different elements. Shown texts hold none, so a
            // text cannot match half in one element and half in the next.
            QString readings;
            for (const AccessibleNode &node : std::as_const(nodes)) {
                if ((node.item == row.item || row.item->isAncestorOf(node.item)) &&
                    AccessibleItem::exposes(node.item))
                    readings += reading(node) + u'\n';
            }
            QStringList texts;
            // Nothing stops this collection, since the readings above already include those of the
            // elements inside the row.
            shownTexts(row.item, texts, [](QQuickItem *) { return false; });
            for (const QString &text : std::as_const(texts)) {
                // The label word before a value ("版本 1.2.3") may be left to the row's own wording.
                const QString value = text.section(u' ', 1);
                if (!readings.contains(text.left(200)) &&
                    (value.isEmpty() || !readings.contains(value.left(200)))) {
                    misread.append(u"a row that does not read a text it shows: \"" + text.left(80) +
                                   u"\" in " + AccessibleItem::label(row.item, row.name));
                    break;
                }
            }
        }
    }

    // A control reads the label it shows, in its name or, where it is named otherwise, its description.
    void checkVisibleLabels()
    {
        for (const AccessibleNode &control : std::as_const(nodes)) {
            // Rows are left to checkRowTexts(), which accepts a text read by an element inside the
            // row; here the control has to read it itself. Editable fields are not held to this
            // rule.
            if (!control.isInteractive() || !AccessibleItem::exposes(control.item) ||
                control.role == QAccessible::ListItem || control.role == QAccessible::TreeItem ||
                control.role == QAccessible::EditableText)
                continue;
            const QString heard = reading(control);
            QStringList labels;
            // An inner element that is exposed and not a text, such as a button inside a larger
            // control, reads its own label, so its texts are not demanded of the outer control.
            shownTexts(control.item, labels, [](QQuickItem *inner) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(inner);
                return AccessibleItem::exposes(inner) && iface &&
                       !AccessibleItem::readsAsText(inner, iface->role());
            });
            for (const QString &label : std::as_const(labels)) {
                if (!heard.contains(label)) {
                    misread.append(u"a control that does not read the label it shows: \"" + label.left(80) +
                                   u"\" on " + AccessibleItem::label(control.item, control.name));
                    break;
                }
            }
        }
    }

    void checkNode(const AccessibleNode &node, const Scope &scope)
    {
        const QString where = AccessibleItem::label(node.item, node.name);
        // Limited to static texts that are exposed and have no ignored ancestor; other roles
        // without a name are caught in problems() when they are interactive.
        if (node.role == QAccessible::StaticText && !scope.ignored && AccessibleItem::exposes(node.item) &&
            AccessibleTree::isEmptyText(node.name))
            misread.append(u"an empty or punctuation-only text: " + where);
        if (node.role == QAccessible::ListItem || node.role == QAccessible::TreeItem) {
            if (!node.state.focusable)
                misread.append(u"a list item that is not focusable: " + where);
            // Invalid when the item declares no such property, and then there is no shown
            // selection to compare with.
            const QVariant selected = node.item->property("selected");
            if (selected.isValid() && (!node.state.selectable || bool(node.state.selected) != selected.toBool()))
                misread.append(u"a list item whose selectable or selected state differs from what it shows: " +
                               where);
        }
        const QVariant expanded = node.item->property("expanded");
        const QVariant expandable = node.item->property("expandable");
        // A disclosure is an interactive item with a boolean `expanded`, unless a boolean
        // `expandable` says false. It has to read as expandable and as exactly one of expanded and
        // collapsed: with `expanded` false, a state with neither flag set is reported, because
        // collapsed is false as well.
        if (node.isInteractive() && expanded.metaType().id() == QMetaType::Bool &&
            (expandable.metaType().id() != QMetaType::Bool || expandable.toBool()) &&
            (!node.state.expandable || bool(node.state.expanded) != expanded.toBool() ||
             bool(node.state.collapsed) == expanded.toBool()))
            misread.append(u"a disclosure that does not read as expanded or collapsed as it shows: " + where);
        if (node.item->inherits("QQuickPopupItem")) {
            static const QList<QAccessible::Role> popupRoles = {QAccessible::Dialog, QAccessible::AlertMessage,
                                                                QAccessible::PopupMenu, QAccessible::ToolTip};
            // The roles a popup may have besides dialog are alert, menu and tool tip.
            if (!popupRoles.contains(node.role))
                misread.append(u"a popup that does not read as a dialog: " + where);
        }
    }
};

// Follows the interfaces from parent to child and gathers what each one reads. Ids already seen
// are skipped, so an interface reached by two ways is read once and a loop ends. The limits on
// depth and count bound the work on a tree that keeps producing new interfaces; whatever lies
// beyond them is missing from `texts`.
void accessibleTreeCollectInterfaceTexts(QAccessibleInterface *iface, QStringList &texts,
                                         QSet<QAccessible::Id> &seen, int depth)
{
    if (!iface || !iface->isValid() || depth > 256 || seen.size() > 50'000)
        return;
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    if (seen.contains(id))
        return;
    seen.insert(id);
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        const QString text = iface->text(kind).simplified();
        if (!text.isEmpty())
            texts.append(text);
    }
    // The content of a text field may be offered through the text interface alone, so it is read
    // in addition to the three texts above.
    if (QAccessibleTextInterface *text = iface->textInterface()) {
        const QString content = text->text(0, text->characterCount()).simplified();
        if (!content.isEmpty())
            texts.append(content);
    }
    for (int index = 0; index < iface->childCount(); ++index)
        accessibleTreeCollectInterfaceTexts(iface->child(index), texts, seen, depth + 1);
}

// What a list row with no name of its own reads: the texts inside it that assistive technology
// reaches, in order.
QString accessibleTreeContentName(const QList<AccessibleNode> &nodes, const QQuickItem *row)
{
    // A row holding the exposed texts "Downloads" and "4 GB" is named "Downloads 4 GB". Texts
    // without a name of their own add nothing, so the result can be empty.
    QStringList words;
    for (const AccessibleNode &node : nodes) {
        if (node.item != row && row->isAncestorOf(node.item) && AccessibleItem::exposes(node.item) &&
            AccessibleItem::readsAsText(node.item, node.role) && !node.name.simplified().isEmpty())
            words.append(node.name.simplified());
    }
    return words.join(u' ');
}

} // namespace

// The listed roles change a value or choice by their nature. For the rest the checkable state
// decides, so a checkable push button counts and an ordinary one does not.
bool AccessibleNode::changesStateWhenPressed() const
{
    switch (role) {
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::ComboBox:
        return true;
    default:
        return state.checkable;
    }
}

// Decides which nodes need a name and a role of their own. An unlisted role counts as interactive
// when its item is a Tab stop, which is how a slider gets in, and also an item with no role at
// all. It asks the live item, so the node must not outlive it.
bool AccessibleNode::isInteractive() const
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::Link:
        return true;
    case QAccessible::EditableText:
        // Both the accessible state and the item's property can make a field read-only. An item
        // without the property gives false and so counts as editable.
        return !state.readOnly && item->property("readOnly").toBool() == false;
    default:
        return item->activeFocusOnTab();
    }
}

void AccessibleTree::activate()
{
    QAccessible::setActive(true);
}

// The nodes point to live items, so the result can be used only while the screen they came from
// exists.
QList<AccessibleNode> AccessibleTree::collect(QQuickItem *root)
{
    AccessibleTreeWalk walk;
    walk.visit(root);
    return walk.nodes;
}

QStringList AccessibleTree::problems(QQuickItem *root)
{
    AccessibleTreeWalk walk;
    walk.visit(root);
    // These three read the lists that visit() fills and add to `misread`, so they stand between
    // the walk and the gathering of the results.
    walk.checkSiblingRepeats();
    walk.checkRowTexts();
    walk.checkVisibleLabels();
    QStringList found = walk.unreadable + walk.misread + ReadingRules::problems(walk.window);
    // The separator keeps a shown text from matching across the end of one reading and the start
    // of the next. The texts come from the whole window, so one read outside `root` counts as
    // found too.
    const QString readable = interfaceTreeTexts(root).join(QChar(0x1));
    for (const AccessibleTreeShownText &shown : std::as_const(walk.texts)) {
        // A long text is found by its beginning.
        if (!readable.contains(shown.text.left(200)))
            found.append(u"a text shown but not in the accessibility tree: \"" + shown.text.left(80) +
                         u"\" (" + AccessibleItem::label(shown.item, {}) + u')');
    }
    // Counts how often an interactive name occurs in its scope, the list, dialog or tree row it is
    // compared within.
    QHash<std::pair<QString, QString>, int> namesInScope;
    // The tree row met last and its place among the rows of its tree: it and what it holds are named
    // once among the rows under the same folder.
    TreeRowPath treeRows;
    QString treeList;
    const QQuickItem *treeRow = nullptr;
    QString treeRowPlace;
    for (const AccessibleNode &node : std::as_const(walk.nodes)) {
        const QString where = AccessibleItem::label(node.item, node.name);
        if (node.role == QAccessible::TreeItem) {
            // Places are counted within one tree, so the rows start afresh when the tree's name
            // changes.
            if (node.list != treeList)
                treeRows = {};
            treeList = node.list;
            treeRow = node.item;
            treeRowPlace = treeRows.place(node.name.simplified(), node.description);
        }
        // `treeRow` stays set after the walk has left the row, so the ancestry is checked for each
        // node.
        const bool inTreeRow = treeRow && (node.item == treeRow || treeRow->isAncestorOf(node.item));
        if (node.role == QAccessible::Dialog && (node.name.isEmpty() || node.description.isEmpty()))
            found.append(u"a dialog without its title as name and its message as description: " + where);
        // Qt Quick gives a button its own role back once a screen reader is there, so only a check
        // box control stays a check box; a switch is one by its own role, read with its position.
        const bool isCheckBoxControl = node.item->inherits("QQuickCheckBox");
        const bool isSwitch = node.item->inherits("QQuickSwitch");
        if (node.role == QAccessible::CheckBox && node.item->inherits("QQuickAbstractButton") &&
            !isCheckBoxControl && !isSwitch)
            found.append(u"a tick box built on a button, which screen readers hear as a push button: " +
                         where);
        if (isSwitch && bool(node.state.checked) != node.item->property("checked").toBool())
            found.append(u"a switch whose state differs from the position it shows: " + where);
        if (isCheckBoxControl) {
            const auto checkState = node.item->property("checkState").toInt();
            // The two flags are compared separately: a partly checked box has to read as mixed and
            // not as checked.
            if (bool(node.state.checked) != (checkState == Qt::Checked) ||
                bool(node.state.checkStateMixed) != (checkState == Qt::PartiallyChecked))
                found.append(u"a tick box whose checked or mixed state differs from what it shows: " + where);
        }
        // From here on the checks concern names, roles and states that only an interactive element
        // has to provide.
        if (!node.isInteractive())
            continue;
        if (node.role == QAccessible::NoRole || node.role == QAccessible::Client)
            found.append(u"an interactive item without a role: " + where);
        // A list row without a name of its own is read by the texts inside it.
        const bool isRow = node.role == QAccessible::ListItem || node.role == QAccessible::TreeItem;
        const QString name = isRow && node.name.trimmed().isEmpty()
                                 ? accessibleTreeContentName(walk.nodes, node.item)
                                 : node.name;
        if (name.trimmed().isEmpty())
            found.append(u"an interactive item without a name: " + where);
        // Equal values are the error, since one flag says disabled and the other enabled.
        if (bool(node.state.disabled) == node.item->isEnabled())
            found.append(u"an item whose disabled state differs from what it shows: " + where);
        // The narrowest scope wins. Two "Delete" buttons in different rows of a plain list share
        // the list's scope and are reported; in tree rows with different places they are not.
        const QString scope = inTreeRow                ? u"list " + node.list + u" › " + treeRowPlace
                              : !node.list.isEmpty()   ? u"list " + node.list
                              : !node.dialog.isEmpty() ? u"dialog " + node.dialog
                                                       : QStringLiteral("screen");
        // Reported at the second occurrence alone, so three buttons of one name in a scope give
        // one problem, not two.
        if (++namesInScope[{scope, name}] == 2)
            found.append(u"the name \"" + name + u"\" repeats in the " + scope);
    }
    return found;
}

QStringList AccessibleTree::interfaceTreeTexts(QQuickItem *root)
{
    QStringList texts;
    QSet<QAccessible::Id> seen;
    // The walk starts at the window's interface, not at that of `root`. Without a root or a window
    // the result is empty.
    if (root && root->window())
        accessibleTreeCollectInterfaceTexts(QAccessible::queryAccessibleInterface(root->window()), texts, seen, 0);
    return texts;
}

bool AccessibleTree::repeatsControl(const QString &name, const QString &words)
{
    // Only the name is simplified here; `words` has to arrive simplified, or a doubled space would
    // prevent a match.
    const QString reading = name.simplified();
    if (reading.isEmpty() || words.isEmpty())
        return false;
    if (reading == words)
        return true;
    static const QString separators = QStringLiteral("：:，,、；;");
    // The name is split by one separator at a time. "A: B, C" gives "A" and "B, C" at the colon,
    // then "A: B" and "C" at the comma, so "B" alone does not match.
    for (const QChar separator : separators) {
        for (const QString &part : reading.split(separator, Qt::SkipEmptyParts)) {
            if (part.trimmed() == words && part.size() < reading.size())
                return true;
        }
    }
    return false;
}

bool AccessibleTree::isEmptyText(const QString &name)
{
    static const QString separators = QStringLiteral("，,、；;。.：:·-/ ");
    // True for an empty name as well, since there is no character to fail the test. " · " counts
    // as empty, "3 ·" does not.
    return std::all_of(name.cbegin(), name.cend(),
                       [](QChar c) { return c.isSpace() || separators.contains(c); });
}

const AccessibleNode *AccessibleTree::find(const QList<AccessibleNode> &nodes, const QString &name,
                                           QAccessible::Role role)
{
    // Returns the first exact match in tree order, with NoRole standing for any role. The pointer
    // leads into the caller's list, so the list must be kept, and left unchanged, while the node
    // is used.
    for (const AccessibleNode &node : nodes) {
        if (node.name == name && (role == QAccessible::NoRole || node.role == role))
            return &node;
    }
    return nullptr;
}
