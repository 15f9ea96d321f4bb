#pragma once

#include "SystemPermissionKind.h"

#include <QString>

class SystemSettingsOpening;

// Where the system settings show a permission: the notifications pane, or the Full Disk Access list
// of the security pane. Every screen that opens the settings for a permission uses these addresses,
// unchanged and without a fallback. Pure, any thread, except `open`, which runs on the UI thread.
namespace PermissionSettingsAddress {

QString of(SystemPermissionKind kind);

// Asks the opener for the place of the permission named by its stored word ("fullDiskAccess",
// "notifications"). An unknown word or a missing opener opens nothing; whether the place opened is
// not reported, since a place this desktop does not have simply stays closed.
void open(SystemSettingsOpening *opener, const QString &kind);

} // namespace PermissionSettingsAddress
