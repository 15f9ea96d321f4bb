#pragma once

#include "StoredWords.h"

#include <QString>

// Where a permission stands as far as the application can tell. A notification permission the user
// was never asked for counts as denied; what cannot be determined is unknown. Pure, any thread.
enum class PermissionStatus
{
    granted,
    denied,
    unknown
};

template <> struct StoredWords<PermissionStatus>
{
    static constexpr StoredWord<PermissionStatus> table[]{
        {PermissionStatus::granted, u"granted"},
        {PermissionStatus::denied, u"denied"},
        {PermissionStatus::unknown, u"unknown"},
    };
};

namespace PermissionStatuses {

// "已授权", "未授权" or "无法确认".
QString title(PermissionStatus status);

} // namespace PermissionStatuses
