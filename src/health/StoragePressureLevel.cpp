/*
 * Gives each storage-pressure level its translated title, looked up at every call, so a changed
 * translator takes effect the next time.
 */
#include "StoragePressureLevel.h"

#include <QCoreApplication>

namespace StoragePressureLevels {

QString title(StoragePressureLevel level)
{
    switch (level) {
    case StoragePressureLevel::ample:
        return QCoreApplication::translate("StoragePressureLevel", "存储充足");
    case StoragePressureLevel::low:
        return QCoreApplication::translate("StoragePressureLevel", "存储偏低");
    case StoragePressureLevel::tight:
        return QCoreApplication::translate("StoragePressureLevel", "存储紧张");
    case StoragePressureLevel::unavailable:
        return QCoreApplication::translate("StoragePressureLevel", "存储容量不可得");
    }
    // Only a value cast from outside the enumeration gets here and yields a null string.
    return {};
}

} // namespace StoragePressureLevels
