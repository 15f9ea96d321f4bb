#pragma once

#include "SystemHealthReminderKind.h"

#include <QList>

// The reminder kinds the user has turned on; none by default. Plain value; any thread.
class SystemHealthReminderPreferences
{
public:
    SystemHealthReminderPreferences() = default;
    explicit SystemHealthReminderPreferences(const QList<SystemHealthReminderKind> &enabled);

    bool isEnabled(SystemHealthReminderKind kind) const;
    // A copy with the kind turned on or off.
    SystemHealthReminderPreferences with(SystemHealthReminderKind kind, bool enabled) const;
    // The enabled kinds in the fixed order: disk, processor, memory, battery.
    QList<SystemHealthReminderKind> enabledKinds() const;

    bool operator==(const SystemHealthReminderPreferences &) const = default;

private:
    // One flag per kind, indexed by the kind's position in the fixed order.
    unsigned m_enabled = 0;
};
