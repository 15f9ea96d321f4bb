/*
 * Gives the translated word for a permission status, looked up on each call; a value outside the
 * enumerators yields an empty string.
 */
#include "PermissionStatus.h"

#include <QCoreApplication>

namespace PermissionStatuses {

QString title(PermissionStatus status)
{
    switch (status) {
    case PermissionStatus::granted:
        return QCoreApplication::translate("PermissionStatus", "已授权");
    case PermissionStatus::denied:
        return QCoreApplication::translate("PermissionStatus", "未授权");
    case PermissionStatus::unknown:
        return QCoreApplication::translate("PermissionStatus", "无法确认");
    }
    return {};
}

} // namespace PermissionStatuses
