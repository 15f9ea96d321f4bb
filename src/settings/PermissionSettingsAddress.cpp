/*
 * Maps a permission to its system settings address, opens that place on request and keeps the
 * resulting sentence for each row. The text returned by open() is in the form rememberFailure()
 * takes, where an empty string means there is nothing to show.
 */
#include "PermissionSettingsAddress.h"

#include "DesktopActionFailure.h"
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

QString open(SystemSettingsOpening *opener, const QString &kind)
{
    const std::optional<SystemPermissionKind> permission = fromStoredForm<SystemPermissionKind>(kind);
    if (!permission)
        return {};
    switch (*permission) {
    case SystemPermissionKind::fullDiskAccess:
        // Returned before the opener is looked at, so this sentence appears even when the opener
        // is null; only the notifications branch needs one.
        return DesktopActionFailure::fullDiskAccessHasNoSetting();
    case SystemPermissionKind::notifications:
        if (!opener)
            return {};
        return opener->open(of(*permission)) ? QString() : DesktopActionFailure::notificationSettingsNotOpened();
    }
    return {};
}

bool rememberFailure(QVariantMap &failures, const QString &kind, const QString &failure)
{
    // A missing key reads as an invalid QVariant, whose string is empty. Clearing a row that has
    // no sentence therefore reports no change, as does repeating the same failure.
    if (failures.value(kind).toString() == failure)
        return false;
    // Success removes the key instead of storing an empty string, so the map holds only rows with
    // something to show.
    if (failure.isEmpty())
        failures.remove(kind);
    else
        failures.insert(kind, failure);
    return true;
}

} // namespace PermissionSettingsAddress
