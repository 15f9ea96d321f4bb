/*
 * Supplies the wording shared by the re-check control and the request buttons. The re-check texts
 * are cached in function-local statics and returned by reference, while request titles are
 * translated on every call.
 */
#include "PermissionGuidance.h"

#include <QCoreApplication>

namespace PermissionGuidance {

const QString &recheckButtonTitle()
{
    // Initialised once, thread-safely, on the first call. The reference stays valid until static
    // destruction, but a translator installed after that call no longer changes the text; the
    // three functions below behave alike.
    static const QString text = QCoreApplication::translate("PermissionGuidance", "重新检测");
    return text;
}

const QString &recheckAccessibilityLabel()
{
    static const QString text = QCoreApplication::translate("PermissionGuidance", "重新检测权限状态");
    return text;
}

const QString &recheckAccessibilityHint()
{
    static const QString text = QCoreApplication::translate(
        "PermissionGuidance", "只重新查询当前权限状态；不会申请权限，也不会打开系统设置");
    return text;
}

const QString &recheckHelp()
{
    static const QString text =
        QCoreApplication::translate("PermissionGuidance", "重新查询当前权限状态（不会申请权限）");
    return text;
}

QString requestButtonTitle(SystemPermissionKind kind)
{
    switch (kind) {
    case SystemPermissionKind::fullDiskAccess:
        return QCoreApplication::translate("PermissionGuidance", "了解如何授权");
    case SystemPermissionKind::notifications:
        return QCoreApplication::translate("PermissionGuidance", "开启提醒并申请通知权限");
    }
    return {};
}

} // namespace PermissionGuidance
