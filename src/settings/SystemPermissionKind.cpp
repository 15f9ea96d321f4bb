/*
 * Maps each permission to its five explanatory texts, one switch per text. The functions share no
 * state and look the text up at each call, so a changed translator shows at the next call. A new
 * permission needs a case in all five switches as well as an entry in the stored-word table.
 */
#include "SystemPermissionKind.h"

#include <QCoreApplication>

namespace SystemPermissionKinds {

QString title(SystemPermissionKind kind)
{
    switch (kind) {
    case SystemPermissionKind::fullDiskAccess:
        return QCoreApplication::translate("SystemPermissionKind", "读取受保护目录");
    case SystemPermissionKind::notifications:
        return QCoreApplication::translate("SystemPermissionKind", "发送提醒");
    }
    // Reached only by a value that is no enumerator. The switches have no default label, so a
    // compiler that checks enum switches can report a permission that was added without a text.
    return {};
}

QString reason(SystemPermissionKind kind)
{
    switch (kind) {
    case SystemPermissionKind::fullDiskAccess:
        return QCoreApplication::translate("SystemPermissionKind",
                                           "某些目录（如邮件、信息等受保护位置）默认不允许任何应用读取。");
    case SystemPermissionKind::notifications:
        return QCoreApplication::translate("SystemPermissionKind", "系统健康提醒需要在合适的时候通知您。");
    }
    return {};
}

// These sentences are promises to the user: a new use of either permission has to be added here as
// well.
QString usage(SystemPermissionKind kind)
{
    switch (kind) {
    case SystemPermissionKind::fullDiskAccess:
        return QCoreApplication::translate("SystemPermissionKind",
                                           "只用于把这些目录的容量统计进空间分析，让统计更接近真实占用。");
    case SystemPermissionKind::notifications:
        return QCoreApplication::translate("SystemPermissionKind",
                                           "只用于在磁盘紧张、持续高负载、内存压力或电量偏低时提醒您。");
    }
    return {};
}

// Each text says what is lost and what goes on working, so it has to follow the behaviour of the
// scan and of the reminders.
QString ifNotGranted(SystemPermissionKind kind)
{
    switch (kind) {
    case SystemPermissionKind::fullDiskAccess:
        return QCoreApplication::translate(
            "SystemPermissionKind",
            "不授权也能正常使用：受保护目录不计入统计，界面会明确标注有几个目录未统计。");
    case SystemPermissionKind::notifications:
        return QCoreApplication::translate("SystemPermissionKind",
                                           "不授权也能正常使用：提醒不会弹出，但证据卡与趋势仍然照常更新。");
    }
    return {};
}

// Both texts join two conditions: an unreadable folder alone, or an enabled reminder category
// alone, does not bring the permission up.
QString trigger(SystemPermissionKind kind)
{
    switch (kind) {
    case SystemPermissionKind::fullDiskAccess:
        return QCoreApplication::translate("SystemPermissionKind",
                                           "在扫描结果中出现不可读目录、且您主动点击「了解如何授权」时");
    case SystemPermissionKind::notifications:
        return QCoreApplication::translate("SystemPermissionKind",
                                           "在设置中开启任一提醒类别、且系统尚未授权时");
    }
    return {};
}

} // namespace SystemPermissionKinds
