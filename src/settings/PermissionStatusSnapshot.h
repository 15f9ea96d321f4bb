#pragma once

#include "PermissionStatus.h"
#include "SystemPermissionKind.h"

// The status of both permissions from one query. Plain value, any thread.
struct PermissionStatusSnapshot
{
    PermissionStatus fullDiskAccess = PermissionStatus::unknown;
    PermissionStatus notifications = PermissionStatus::unknown;

    PermissionStatus status(SystemPermissionKind kind) const
    {
        return kind == SystemPermissionKind::fullDiskAccess ? fullDiskAccess : notifications;
    }

    bool operator==(const PermissionStatusSnapshot &) const = default;
};
