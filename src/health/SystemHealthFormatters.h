#pragma once

#include <QString>
#include <QtGlobal>

// The number texts of the health screens. Pure; any thread.
namespace SystemHealthFormatters {

// Seconds as whole seconds below a minute, whole minutes below an hour, else whole hours; halves
// round away from zero ("60 秒" for 59.6 s, "2 分钟" for 90 s).
QString duration(double seconds);

// A fraction (1 = 100 %) as whole percent in plain digits, halves away from zero ("46%").
QString percent(double fraction);

// A byte count in kilobytes, megabytes or gigabytes (never bytes or terabytes).
QString bytes(qint64 byteCount);

} // namespace SystemHealthFormatters
