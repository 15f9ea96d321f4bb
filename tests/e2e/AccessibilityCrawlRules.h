#pragma once

#include "AccessibilityBusWalk.h"

#include <QSet>
#include <QStringList>

// What a screen reader is told of a screen read from outside, through the bus alone, held to the rules
// every screen keeps (AccessibilityBusRules, with the reading rules it shares with the screen's walk)
// and to two that only a whole tree from outside shows: a row says every text shown in it, and a
// control says its visible label.
namespace AccessibilityCrawlRules {

// The elements of `window` that are shown or scrolled out of view: those the bus gives a place on the
// screen, inside such an element. The window itself is one.
QSet<const BusElement *> shown(const BusElement &window);

// One sentence per break of the rules, naming the element by the named elements around it.
QStringList problems(const BusElement &window);

} // namespace AccessibilityCrawlRules
