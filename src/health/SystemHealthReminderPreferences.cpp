/*
 * Holds the enabled kinds as bits of one unsigned number, so copying and comparing stay cheap;
 * with() returns a changed copy.
 */
#include "SystemHealthReminderPreferences.h"

namespace {

// The enumerator's position is the bit: disk and battery together give 1 | 8 = 9.
unsigned reminderPreferencesBit(SystemHealthReminderKind kind)
{
    return 1u << static_cast<unsigned>(kind);
}

} // namespace

SystemHealthReminderPreferences::SystemHealthReminderPreferences(
    const QList<SystemHealthReminderKind> &enabled)
{
    // Setting a bit twice changes nothing, so duplicates in the list are harmless.
    for (SystemHealthReminderKind kind : enabled)
        m_enabled |= reminderPreferencesBit(kind);
}

bool SystemHealthReminderPreferences::isEnabled(SystemHealthReminderKind kind) const
{
    return (m_enabled & reminderPreferencesBit(kind)) != 0;
}

SystemHealthReminderPreferences SystemHealthReminderPreferences::with(SystemHealthReminderKind kind,
                                                                      bool enabled) const
{
    SystemHealthReminderPreferences changed = *this;
    if (enabled)
        changed.m_enabled |= reminderPreferencesBit(kind);
    else
        changed.m_enabled &= ~reminderPreferencesBit(kind);
    return changed;
}

QList<SystemHealthReminderKind> SystemHealthReminderPreferences::enabledKinds() const
{
    QList<SystemHealthReminderKind> kinds;
    // Walks the fixed list of kinds, so the result does not depend on the order in which they were
    // enabled.
    for (SystemHealthReminderKind kind : allCases<SystemHealthReminderKind>()) {
        if (isEnabled(kind))
            kinds.append(kind);
    }
    return kinds;
}
