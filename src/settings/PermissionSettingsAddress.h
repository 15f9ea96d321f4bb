#pragma once

#include "SystemPermissionKind.h"

#include <QString>
#include <QVariantMap>

class SystemSettingsOpening;

// Where the system settings show a permission: the notifications pane, or the Full Disk Access list
// of the security pane. Every screen that opens the settings for a permission uses these addresses,
// unchanged and without a fallback. Pure, any thread, except `open`, which runs on the UI thread.
namespace PermissionSettingsAddress {

QString of(SystemPermissionKind kind);

// Asks the opener for the place of the permission named by its stored word ("fullDiskAccess",
// "notifications") and returns what the screen says under the row: empty when the place opened, for
// an unknown word and without an opener. Full Disk Access is not a setting of this system: nothing is
// opened and the sentence says so. When no settings program opened the notifications panel, the
// sentence says what to do instead.
QString open(SystemSettingsOpening *opener, const QString &kind);

// Keeps what a host shows under each row, by stored word: the failure sentence of the row's last
// press, or nothing after a press that opened its place. True when `failures` changed.
bool rememberFailure(QVariantMap &failures, const QString &kind, const QString &failure);

} // namespace PermissionSettingsAddress
