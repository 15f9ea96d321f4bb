#pragma once

#include "SystemHealthReminderPreferences.h"

// Keeps the user's reminder choices. save() reports no failure.
class SystemHealthReminderPreferenceStoring
{
public:
    virtual ~SystemHealthReminderPreferenceStoring() = default;

    virtual SystemHealthReminderPreferences load() = 0;
    virtual void save(const SystemHealthReminderPreferences &preferences) = 0;
};
