#pragma once

#include "StoredWords.h"

// The six kinds of read-only background item that belong to an application. The stored form is the
// Chinese kind name; the operation history writes it inside evidence categories.
enum class AppAssociationKind
{
    embeddedLoginItem,
    userLaunchAgent,
    systemLaunchAgent,
    systemLaunchDaemon,
    privilegedHelper,
    packageReceipt,
};

template <> struct StoredWords<AppAssociationKind>
{
    static constexpr StoredWord<AppAssociationKind> table[]{
        {AppAssociationKind::embeddedLoginItem, u"内嵌登录项"},
        {AppAssociationKind::userLaunchAgent, u"用户登录代理"},
        {AppAssociationKind::systemLaunchAgent, u"系统登录代理"},
        {AppAssociationKind::systemLaunchDaemon, u"系统守护进程"},
        {AppAssociationKind::privilegedHelper, u"特权辅助工具"},
        {AppAssociationKind::packageReceipt, u"安装收据"},
    };
};

namespace AppAssociationKinds {

// The stored word passed through the translation lookup; the stored word itself is never translated.
QString localizedDisplayName(AppAssociationKind value);

} // namespace AppAssociationKinds
