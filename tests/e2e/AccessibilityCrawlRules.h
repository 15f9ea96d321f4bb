#pragma once

#include "AccessibilityBusWalk.h"

#include <QSet>
#include <QStringList>

// What a screen reader is told of a screen read from outside, through the bus alone, held to the rules
// every screen keeps (AccessibilityBusRules) and to these: no element says the same words twice, no
// text repeats a text beside it, elements side by side are told apart by their names or descriptions,
// a row says every text shown in it, a control says its visible label, a list whose rows open and
// close shows its levels and whether each row is open, and a window does not repeat its dialog's name.
namespace AccessibilityCrawlRules {

// The elements of `window` that are shown or scrolled out of view: those the bus gives a place on the
// screen, inside such an element. The window itself is one.
QSet<const BusElement *> shown(const BusElement &window);

// One sentence per break of the rules, naming the element by the named elements around it.
QStringList problems(const BusElement &window);

} // namespace AccessibilityCrawlRules
