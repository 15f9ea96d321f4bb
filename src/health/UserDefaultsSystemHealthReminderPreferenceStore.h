#pragma once

#include "SystemHealthReminderPreferenceStoring.h"

#include <QPointer>

class KeyValueStore;
class QObject;

// The reminder choices under "settings.systemHealthReminders" in the user defaults: a list of the
// enabled kinds' stored words in the fixed order. A missing value, one that is not a list of strings,
// enables nothing and is left as it is until the next save; unknown words are skipped.
// The user defaults belong to the UI thread: load() is called there (when the engine is built), and
// save() posts the write to `uiContext`'s thread, in order, so the engine may call it from its worker.
class UserDefaultsSystemHealthReminderPreferenceStore : public SystemHealthReminderPreferenceStoring
{
public:
    static constexpr auto key = "settings.systemHealthReminders";

    // `defaults` outlives `uiContext`.
    UserDefaultsSystemHealthReminderPreferenceStore(KeyValueStore &defaults, QObject *uiContext);

    SystemHealthReminderPreferences load() override;
    void save(const SystemHealthReminderPreferences &preferences) override;

private:
    KeyValueStore &m_defaults;
    QPointer<QObject> m_uiContext;
};
