#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace DisplayDate {

// How much of the time of day a screen shows next to the abbreviated date.
enum class TimeStyle {
    shortened, // hours and minutes
    standard,  // hours, minutes and seconds
};

// A moment as the screens write it, in local time: the abbreviated date ("2024年5月3日" in Chinese)
// and the time in the given style. An invalid date gives an empty text. Pure; any thread.
QString abbreviated(const QDateTime &moment, TimeStyle timeStyle, const QLocale &locale = QLocale());
// The time of day alone, in local time, in the given style ("09:05:07" or "09:05"). An invalid date
// gives an empty text. Pure; any thread.
QString timeOfDay(const QDateTime &moment, TimeStyle timeStyle, const QLocale &locale = QLocale());

} // namespace DisplayDate
