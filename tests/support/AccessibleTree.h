#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

class QQuickItem;

// One item of a screen as assistive technology reads it: its role, name, description and state,
// and the list and the dialog it lies in (their names; empty outside one).
struct AccessibleNode
{
    QQuickItem *item = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QAccessible::State state;
    QString list;
    QString dialog;
    // Whether assistive technology reaches the item as an element of its own: it has an Accessible
    // attached object that does not ignore it.
    bool exposed = false;

    // A control the user acts on: a button, tick box, row, tab, menu item or editable field.
    bool isInteractive() const;
    // Whether a press, Space or an arrow key changes a value the control holds, by what it is: a check
    // box, option button, checkable button (a switch), slider, spin box, dial or combo box.
    bool changesStateWhenPressed() const;
};

// Walks a screen the way a screen reader takes it: the QML item tree under a root (a window's
// content item includes the popups open over it), every visible item with an accessible interface,
// in tree order. Tests of every screen check the rules all screens keep (problems()) and add their
// own expectations over collect() through find().
namespace AccessibleTree {

// Turns accessibility on as a screen reader's arrival does, so that the controls already built
// publish their roles and states and the application's followers of that arrival (every shown text
// read, TextAccessibility) start. Offscreen nothing remembers the arrival for what is installed
// later: call it once the application's accessibility helpers are installed and the screen is
// built (again, if it was called before).
void activate();

QList<AccessibleNode> collect(QQuickItem *root);

// One sentence per break of the rules every screen keeps:
// - every interactive item (and every Tab stop and click area) has a role and a name (a list row
//   with no name of its own is read by the texts inside it); interactive names are unique within
//   their list, else their dialog, else the screen;
// - every text shown outside a control (and not marked Accessible.ignored or named otherwise for
//   assistive technology) can be read somewhere in the window's accessibility tree, as the name,
//   description or text of an item; a label inside a control is read in the control's name; no item
//   reads as an empty or punctuation-only text;
// - a text is read once: none is exposed on its own inside an element that already reads it, one
//   marked as read as one element (AccessibleElement.combined) or one whose name, description or
//   value says its words (ReadingRules::readsAgain); none repeats a control beside it (in the same
//   list row, or held by the same item: its whole name or description, or the part of its name set
//   off by a colon or comma); no two nested elements have one name;
// - a row of a list that takes clicks is a list item, focusable, and selectable where it keeps a
//   `selected` state;
// - a control with an `expanded` property reads as expandable, expanded or collapsed as it shows,
//   unless its `expandable` property says it holds nothing;
// - a popup reads as a dialog (a menu as a menu, a tip as a tip); a dialog has a name and a
//   description;
// - a tick box is a check box control, read with its checked and mixed state; a disabled item says so
//   and an enabled one does not;
// - a row of a list or a tree reads every text it shows (in its own reading or an element's inside
//   it), and a control reads the label it shows, in its name or, where named otherwise, its
//   description;
// - the rules on what is heard across elements that the bus's walk keeps too (ReadingRules), the
//   window's title being the name around everything in it.
// Controls built after activate() that set none of their Accessible properties are only seen as
// Tab stops: offscreen, Qt Quick attaches nothing to them.
QStringList problems(QQuickItem *root);

// Every name, description and text that assistive technology can reach from the accessibility
// interface of `root`'s window, walking the interfaces' children as a screen reader does.
QStringList interfaceTreeTexts(QQuickItem *root);

// Whether a control read by `name` says `words` again: its whole name, or a part of it set off by a
// colon or comma ("勾选此候选用于清理：blob_0001" holds "blob_0001").
bool repeatsControl(const QString &name, const QString &words);

// Whether `name` is made only of the separators that join parts of a sentence: what is left of a label
// whose parts are all empty.
bool isEmptyText(const QString &name);

// The first node named `name` (with `role`, unless NoRole), or nullptr.
const AccessibleNode *find(const QList<AccessibleNode> &nodes, const QString &name,
                           QAccessible::Role role = QAccessible::NoRole);

} // namespace AccessibleTree
