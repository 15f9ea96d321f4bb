#include "PermissionSettingsAddress.h"

namespace PermissionSettingsAddress {

QString of(SystemPermissionKind kind)
{
    switch (kind) {
    case SystemPermissionKind::notifications:
        return QStringLiteral("x-apple.systempreferences:com.apple.preference.notifications");
    case SystemPermissionKind::fullDiskAccess:
        return QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
    }
    return {};
}

} // namespace PermissionSettingsAddress
