/*
 * Turns the enabled reminder kinds into a list of stored words and back. Loading reads the list
 * directly, while saving builds the words on the calling thread and queues only the finished
 * write, so a load made before the queue runs still sees the earlier list.
 */
#include "UserDefaultsSystemHealthReminderPreferenceStore.h"

#include "KeyValueStore.h"

#include <QMetaObject>
#include <QObject>

UserDefaultsSystemHealthReminderPreferenceStore::UserDefaultsSystemHealthReminderPreferenceStore(
    KeyValueStore &defaults, QObject *uiContext)
    : m_defaults(defaults), m_uiContext(uiContext)
{
}

SystemHealthReminderPreferences UserDefaultsSystemHealthReminderPreferenceStore::load()
{
    const std::optional<QStringList> words = m_defaults.stringListValue(QLatin1String(key));
    if (!words)
        return {};
    QList<SystemHealthReminderKind> kinds;
    for (const QString &word : *words) {
        if (const std::optional<SystemHealthReminderKind> kind =
                fromStoredForm<SystemHealthReminderKind>(word))
            kinds.append(*kind);
    }
    return SystemHealthReminderPreferences(kinds);
}

void UserDefaultsSystemHealthReminderPreferenceStore::save(const SystemHealthReminderPreferences &preferences)
{
    QStringList words;
    for (SystemHealthReminderKind kind : preferences.enabledKinds())
        words.append(storedForm(kind));
    // The lambda captures the store's address and a copy of the words, not `this`, so the queued
    // write does not need this object to be alive.
    KeyValueStore *defaults = &m_defaults;
    QMetaObject::invokeMethod(
        m_uiContext.data(), [defaults, words] { defaults->set(QLatin1String(key), words); },
        Qt::QueuedConnection);
}
