#include "PermissionSettingsAddress.h"

#include "SystemSettingsOpening.h"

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

void open(SystemSettingsOpening *opener, const QString &kind)
{
    const std::optional<SystemPermissionKind> permission = fromStoredForm<SystemPermissionKind>(kind);
    if (!permission || !opener)
        return;
    const QString address = of(*permission);
    if (!address.isEmpty())
        opener->open(address);
}

} // namespace PermissionSettingsAddress
