#pragma once

#include "AccessibilityBusWalk.h"
#include "AccessibleTree.h"

#include <QAccessible>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What a screen reader gets through the desktop's accessibility bus, held against the screen's own
// walk (AccessibleTree) and against the rules every screen keeps.
namespace AccessibilityBusRules {

// The bus's name of the role Qt's bridge gives an element of `role`; empty for a role not listed here.
QString busRole(QAccessible::Role role);

// Whether the user acts on `element`: a button, tick box, row, tab, menu item or editable field.
bool isControl(const BusElement &element);

// Whether a press, Space or an arrow key on `element` changes a value it holds, by what the bus says
// it is: a check box, option button, toggle button (a switch), slider, spin button or combo box.
bool changesStateWhenPressed(const BusElement &element);

// The bus window held against the screen's own walk of it.
struct Comparison
{
    // Where the two differ: an element the walk exposes (by its Accessible properties) that the bus
    // window lacks with the same role, name and description, and an element the bus says is in view
    // that the walk has not.
    QStringList differences;
    // The elements of the bus window the screen shows: the walk's, and those the bus says are in view.
    // The bus tells an element scrolled out of view from a hidden one by neither of its states, so the
    // walk decides.
    QSet<const BusElement *> shown;
};
Comparison compare(const QList<AccessibleNode> &walked, const BusElement &window);

// One sentence per break, among the `shown` elements of the bus window, of the rules every screen
// keeps: a control has a name (a list row with none is read by its texts), unique within its list,
// else its dialog, else the window; a dialog has a name and a description; no text is empty or
// punctuation only; a text is read once: not inside an element whose name or description says it, not
// repeating a control beside it; and the rules shared with the screen's walk (ReadingRules), the
// window's title being the name around everything in it. The window itself is where the reader is,
// not an element of it. The bus leaves out the items that carry no Accessible
// properties, so an element holds more there than its item does: a text repeats a control beside it
// when it is the whole name or description of a control held by the same element, or, in the same list
// row, also the part of a control's name set off by a colon or comma.
QStringList problems(const BusElement &window, const QSet<const BusElement *> &shown);

} // namespace AccessibilityBusRules
