/*
 * Composes the labels and sentences of the permission screens from the words that
 * SystemPermissionKinds and PermissionStatuses supply. Each function translates a pattern in this
 * file's context and then fills it with pieces already translated in theirs. Word order and
 * punctuation therefore belong to the pattern, and a translation must keep its numbered markers.
 */
#include "PermissionScreenTexts.h"

#include <QCoreApplication>

namespace {

QString permissionScreenText(const char *source)
{
    return QCoreApplication::translate("PermissionScreenTexts", source);
}

} // namespace

namespace PermissionScreenTexts {

QString recheckValue(const PermissionStatusSnapshot &snapshot)
{
    QStringList pieces;
    // The list fixes the spoken order, full disk access first, whatever the statuses are. A new
    // kind is left out until it is added here.
    for (SystemPermissionKind kind :
         {SystemPermissionKind::fullDiskAccess, SystemPermissionKind::notifications})
        pieces << permissionScreenText("%1：%2").arg(SystemPermissionKinds::title(kind),
                                                     PermissionStatuses::title(snapshot.status(kind)));
    // The separator is translated too, since punctuation differs between languages; join() puts it
    // only between the pieces, never after the last.
    return pieces.join(permissionScreenText("；"));
}

bool stripOffersRequest(PermissionStatus status)
{
    // An unknown status gets no button either: only a definite denial does.
    return status == PermissionStatus::denied;
}

QString stripRowLabel(SystemPermissionKind kind)
{
    return permissionScreenText("权限状态 %1").arg(SystemPermissionKinds::title(kind));
}

QString stripRowValue(SystemPermissionKind kind, PermissionStatus status)
{
    // The consequence is appended whatever the status, so a granted permission also reads what
    // happens without it.
    return permissionScreenText("%1。%2").arg(PermissionStatuses::title(status),
                                              SystemPermissionKinds::ifNotGranted(kind));
}

QString stripRowHint()
{
    return permissionScreenText("权限只在您执行相关操作时才申请；不授权也能继续使用其余功能");
}

QString stripRequestLabel(SystemPermissionKind kind)
{
    return permissionScreenText("%1：了解如何授权").arg(SystemPermissionKinds::title(kind));
}

QString sectionRowLabel(SystemPermissionKind kind)
{
    return permissionScreenText("权限说明 %1").arg(SystemPermissionKinds::title(kind));
}

QString sectionRowValue(SystemPermissionKind kind, PermissionStatus status)
{
    // One arg() call fills all four markers in a single pass, so a percent marker inside an
    // inserted text is not expanded again. The order is status, reason, usage, consequence.
    return permissionScreenText("%1。为什么需要：%2 用来做什么：%3 不做会怎样：%4")
        .arg(PermissionStatuses::title(status), SystemPermissionKinds::reason(kind),
             SystemPermissionKinds::usage(kind), SystemPermissionKinds::ifNotGranted(kind));
}

QString sectionRequestLabel(SystemPermissionKind kind)
{
    return permissionScreenText("%1：打开系统设置").arg(SystemPermissionKinds::title(kind));
}

QString sectionRequestHint()
{
    return permissionScreenText("只在您点击时才跳转系统设置；应用不会自动跳转");
}

QStringList explanationLines(SystemPermissionKind kind)
{
    // The first three lines carry the same facts as sectionRowValue(); the fourth, when the
    // permission is asked for, appears only here. The status is left out, so the lines depend on
    // the kind alone.
    return {permissionScreenText("为什么需要：%1").arg(SystemPermissionKinds::reason(kind)),
            permissionScreenText("用来做什么：%1").arg(SystemPermissionKinds::usage(kind)),
            permissionScreenText("不做会怎样：%1").arg(SystemPermissionKinds::ifNotGranted(kind)),
            permissionScreenText("申请时机：%1").arg(SystemPermissionKinds::trigger(kind))};
}

} // namespace PermissionScreenTexts
