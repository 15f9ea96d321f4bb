/*
 * Maps a raw memory-pressure number to a level, and a level to its translated title.
 */
#include "MemoryPressureLevel.h"

#include <QCoreApplication>

namespace MemoryPressureLevels {

QString title(MemoryPressureLevel level)
{
    switch (level) {
    case MemoryPressureLevel::normal:
        return QCoreApplication::translate("MemoryPressureLevel", "内存压力正常");
    case MemoryPressureLevel::warning:
        return QCoreApplication::translate("MemoryPressureLevel", "内存压力偏高");
    case MemoryPressureLevel::critical:
        return QCoreApplication::translate("MemoryPressureLevel", "内存压力严重");
    case MemoryPressureLevel::unavailable:
        return QCoreApplication::translate("MemoryPressureLevel", "内存压力数据不可得");
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return {};
}

MemoryPressureLevel fromRawLevel(qint32 rawLevel)
{
    // Whole values are matched, not bits: 3 is unavailable, and -1 becomes 4294967295 and is
    // unavailable too.
    switch (static_cast<quint32>(rawLevel)) {
    case 1:
        return MemoryPressureLevel::normal;
    case 2:
        return MemoryPressureLevel::warning;
    case 4:
        return MemoryPressureLevel::critical;
    default:
        return MemoryPressureLevel::unavailable;
    }
}

} // namespace MemoryPressureLevels
