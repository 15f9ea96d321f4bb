#pragma once

#include <QString>

// The dashboard's line on the sampling pace: why sampling runs at its pace and the wait in force.
// Pure; any thread.
namespace SystemHealthCadenceLine {

// "采样节奏：", the reason, "（当前间隔 ", the interval as a duration, "）".
QString text(const QString &reason, double intervalSeconds);
// What assistive technology reads as the line's value: the reason, "，当前间隔 " and the duration.
QString accessibleValue(const QString &reason, double intervalSeconds);
// The line's accessibility label, "采样节奏说明".
QString accessibleName();

} // namespace SystemHealthCadenceLine
