/*
 * Gives each kind of background item its display name by sending a literal source text through
 * Qt's translation lookup.
 */
#include "AppAssociationKind.h"

#include <QCoreApplication>

namespace AppAssociationKinds {

QString localizedDisplayName(AppAssociationKind value)
{
    // The literals repeat the StoredWords table because lupdate collects only literal source
    // texts; a word changed in one place must be changed in the other too.
    switch (value) {
    case AppAssociationKind::embeddedLoginItem:
        return QCoreApplication::translate("AppAssociationKind", "内嵌登录项");
    case AppAssociationKind::userLaunchAgent:
        return QCoreApplication::translate("AppAssociationKind", "用户登录代理");
    case AppAssociationKind::systemLaunchAgent:
        return QCoreApplication::translate("AppAssociationKind", "系统登录代理");
    case AppAssociationKind::systemLaunchDaemon:
        return QCoreApplication::translate("AppAssociationKind", "系统守护进程");
    case AppAssociationKind::privilegedHelper:
        return QCoreApplication::translate("AppAssociationKind", "特权辅助工具");
    case AppAssociationKind::packageReceipt:
        return QCoreApplication::translate("AppAssociationKind", "安装收据");
    }
    // Reached only by a value that matches no case.
    return storedForm(value);
}

} // namespace AppAssociationKinds
