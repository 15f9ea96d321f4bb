#pragma once

#include <QtGlobal>

#include <optional>

// How the menu-bar panel turns measured numbers (a load, a battery level, a remaining time, a rate)
// into what it draws. A value that is not finite, or whose whole part does not fit a 64-bit integer,
// is never converted (in C++ that is undefined): percentages, bars and rates show 0 instead and texts
// show "—". Pure; any thread.
namespace MenuPanelNumbers {

// The whole part, cut toward zero; nothing when not finite or out of the 64-bit range.
std::optional<qint64> wholeNumber(double value);
// The value when finite, else 0: for fractions that only position a drawing.
double finiteOrZero(double value);

} // namespace MenuPanelNumbers
