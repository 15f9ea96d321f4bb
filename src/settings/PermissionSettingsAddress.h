#pragma once

#include "SystemPermissionKind.h"

#include <QString>

// Where the system settings show a permission: the notifications pane, or the Full Disk Access list
// of the security pane. Every screen that opens the settings for a permission uses these addresses,
// unchanged and without a fallback. Pure, any thread.
namespace PermissionSettingsAddress {

QString of(SystemPermissionKind kind);

} // namespace PermissionSettingsAddress
