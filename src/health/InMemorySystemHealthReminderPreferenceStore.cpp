/*
 * Keeps one preferences value and a save counter, and every method takes the same mutex, so a load
 * never sees a half-written value.
 */
#include "InMemorySystemHealthReminderPreferenceStore.h"

InMemorySystemHealthReminderPreferenceStore::InMemorySystemHealthReminderPreferenceStore(
    SystemHealthReminderPreferences preferences)
    : m_preferences(preferences)
{
}

SystemHealthReminderPreferences InMemorySystemHealthReminderPreferenceStore::load()
{
    QMutexLocker lock(&m_mutex);
    return m_preferences;
}

void InMemorySystemHealthReminderPreferenceStore::save(const SystemHealthReminderPreferences &preferences)
{
    QMutexLocker lock(&m_mutex);
    m_preferences = preferences;
    // Counted under the same lock as the write, even when the saved value is unchanged.
    ++m_saveCount;
}

int InMemorySystemHealthReminderPreferenceStore::saveCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_saveCount;
}
