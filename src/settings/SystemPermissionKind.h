#pragma once

#include "StoredWords.h"

#include <QString>

// The two permissions the screens report on, in the order every screen lists them, with the texts
// shown about each. Pure; texts are looked up with the current locale on any thread.
enum class SystemPermissionKind
{
    fullDiskAccess,
    notifications
};

template <> struct StoredWords<SystemPermissionKind>
{
    static constexpr StoredWord<SystemPermissionKind> table[]{
        {SystemPermissionKind::fullDiskAccess, u"fullDiskAccess"},
        {SystemPermissionKind::notifications, u"notifications"},
    };
};

namespace SystemPermissionKinds {

QString title(SystemPermissionKind kind);
// Why the application would want the permission.
QString reason(SystemPermissionKind kind);
// What the permission would be used for, and for nothing else.
QString usage(SystemPermissionKind kind);
// What still works without it.
QString ifNotGranted(SystemPermissionKind kind);
// When the application would bring the permission up.
QString trigger(SystemPermissionKind kind);

} // namespace SystemPermissionKinds
