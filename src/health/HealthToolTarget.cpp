/*
 * Maps each target to its translated title.
 */
#include "HealthToolTarget.h"

#include <QCoreApplication>

namespace HealthToolTargets {

QString title(HealthToolTarget target)
{
    switch (target) {
    case HealthToolTarget::spaceCleanup:
        return QCoreApplication::translate("HealthToolTarget", "空间清理");
    case HealthToolTarget::evidenceCard:
        return QCoreApplication::translate("HealthToolTarget", "本机状态证据卡");
    case HealthToolTarget::batteryStatus:
        return QCoreApplication::translate("HealthToolTarget", "电源状态说明");
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // about an untitled new target.
    return {};
}

} // namespace HealthToolTargets
