/*
 * Supplies the translated title and explanation of each reminder kind. The engine uses the title
 * for the reminders it raises.
 */
#include "SystemHealthReminderKind.h"

#include <QCoreApplication>

namespace SystemHealthReminderKinds {

// The switch has no default, so the compiler can point out a kind added without a title. The empty
// text after it is reached only by a value outside the enumerators.
QString title(SystemHealthReminderKind kind)
{
    switch (kind) {
    case SystemHealthReminderKind::diskPressure:
        return QCoreApplication::translate("SystemHealthReminderKind", "存储压力提醒");
    case SystemHealthReminderKind::sustainedCPU:
        return QCoreApplication::translate("SystemHealthReminderKind", "持续高负载提醒");
    case SystemHealthReminderKind::memoryPressure:
        return QCoreApplication::translate("SystemHealthReminderKind", "内存压力提醒");
    case SystemHealthReminderKind::battery:
        return QCoreApplication::translate("SystemHealthReminderKind", "电池状态提醒");
    }
    return {};
}

// States in words the limits that the engine applies as numbers, such as 0.1 and 600 s for the
// disk. Nothing links the two, so they must be edited together.
QString detail(SystemHealthReminderKind kind)
{
    switch (kind) {
    case SystemHealthReminderKind::diskPressure:
        return QCoreApplication::translate("SystemHealthReminderKind",
                                           "可用容量低于 10% 并持续 10 分钟时提醒。");
    case SystemHealthReminderKind::sustainedCPU:
        return QCoreApplication::translate("SystemHealthReminderKind",
                                           "负载持续偏高 5 分钟时提醒；单次峰值不会提醒。");
    case SystemHealthReminderKind::memoryPressure:
        return QCoreApplication::translate("SystemHealthReminderKind",
                                           "系统内存压力偏高或严重并持续 3 分钟时提醒。");
    case SystemHealthReminderKind::battery:
        return QCoreApplication::translate("SystemHealthReminderKind", "电量低于 20% 且未充电时提醒。");
    }
    return {};
}

} // namespace SystemHealthReminderKinds
