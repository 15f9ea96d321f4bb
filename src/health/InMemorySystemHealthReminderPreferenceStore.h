/*
 * Implements the preference storage interface in memory: a load returns the starting value or the
 * last one saved, and nothing outlives the object.
 */
#pragma once

#include "SystemHealthReminderPreferenceStoring.h"

#include <QMutex>

// Reminder choices held in memory, counting the saves; any thread.
class InMemorySystemHealthReminderPreferenceStore : public SystemHealthReminderPreferenceStoring
{
public:
    explicit InMemorySystemHealthReminderPreferenceStore(SystemHealthReminderPreferences preferences = {});

    SystemHealthReminderPreferences load() override;
    void save(const SystemHealthReminderPreferences &preferences) override;
    int saveCount() const;

private:
    // Mutable so that the const saveCount() can lock it.
    mutable QMutex m_mutex;
    SystemHealthReminderPreferences m_preferences;
    int m_saveCount = 0;
};
