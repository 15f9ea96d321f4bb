#pragma once

#include "StoredWords.h"

// The four opt-in reminder kinds. The stored words are kept in the user defaults and appear in
// notification keys; the declaration order is the order in which kinds are checked and saved.
enum class SystemHealthReminderKind
{
    diskPressure,
    sustainedCPU,
    memoryPressure,
    battery
};

template <> struct StoredWords<SystemHealthReminderKind>
{
    static constexpr StoredWord<SystemHealthReminderKind> table[]{
        {SystemHealthReminderKind::diskPressure, u"diskPressure"},
        {SystemHealthReminderKind::sustainedCPU, u"sustainedCPU"},
        {SystemHealthReminderKind::memoryPressure, u"memoryPressure"},
        {SystemHealthReminderKind::battery, u"battery"},
    };
};

namespace SystemHealthReminderKinds {

QString title(SystemHealthReminderKind kind);
// The condition behind the kind, in one sentence for the settings.
QString detail(SystemHealthReminderKind kind);

} // namespace SystemHealthReminderKinds
