/*
 * Names the sampling pace in one translated sentence by testing the flags in a fixed order; the
 * first that is set wins.
 */
#include "AdaptiveRefreshPolicy.h"

#include <QCoreApplication>

namespace AdaptiveRefreshPolicy {

QString reason(const RefreshContext &context)
{
    if (context.screenLocked)
        return QCoreApplication::translate("AdaptiveRefreshPolicy", "屏幕已锁定，采样间隔放宽");
    if (context.lowPowerMode)
        return QCoreApplication::translate("AdaptiveRefreshPolicy", "低电量模式，采样间隔放宽");
    if (context.scanning)
        return QCoreApplication::translate("AdaptiveRefreshPolicy", "空间分析扫描进行中，采样间隔放宽");
    // Reached only when nothing slows sampling: an active application behind a locked screen gets
    // the locked text.
    if (context.appActive)
        return QCoreApplication::translate("AdaptiveRefreshPolicy", "前台活跃，按基础间隔采样");
    return QCoreApplication::translate("AdaptiveRefreshPolicy", "应用在后台，采样间隔放宽");
}

} // namespace AdaptiveRefreshPolicy
