/*
 * Gives each residue kind its display name through Qt's translation lookup, with the stored form
 * as the last resort for a value outside the enumerators.
 */
#include "AppResidueKind.h"

#include <QCoreApplication>

namespace AppResidueKinds {

QString localizedDisplayName(AppResidueKind kind)
{
    // With no matching translation installed, translate() returns its source text, so the user
    // sees the same Chinese name that the StoredWords table holds. Keep the two equal;
    // translations are also keyed by this text, so editing a literal detaches its existing
    // translation.
    switch (kind) {
    case AppResidueKind::cache:
        return QCoreApplication::translate("AppResidueKind", "缓存");
    case AppResidueKind::logs:
        return QCoreApplication::translate("AppResidueKind", "日志");
    case AppResidueKind::preferences:
        return QCoreApplication::translate("AppResidueKind", "偏好设置");
    case AppResidueKind::savedState:
        return QCoreApplication::translate("AppResidueKind", "保存状态");
    case AppResidueKind::applicationSupport:
        return QCoreApplication::translate("AppResidueKind", "应用支持数据");
    case AppResidueKind::container:
        return QCoreApplication::translate("AppResidueKind", "沙盒容器");
    case AppResidueKind::httpStorage:
        return QCoreApplication::translate("AppResidueKind", "网络存储");
    case AppResidueKind::webKit:
        return QCoreApplication::translate("AppResidueKind", "网页数据");
    case AppResidueKind::applicationScripts:
        return QCoreApplication::translate("AppResidueKind", "应用脚本");
    }
    return storedForm(kind);
}

} // namespace AppResidueKinds
