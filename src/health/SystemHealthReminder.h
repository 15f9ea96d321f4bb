#pragma once

#include "HealthToolTarget.h"
#include "SystemHealthReminderKind.h"

#include <QDateTime>

// One raised reminder. Its identity is its kind's stored word, so two reminders of one kind share
// it; equality compares every field. Plain value; any thread.
struct SystemHealthReminder
{
    SystemHealthReminderKind kind = SystemHealthReminderKind::diskPressure;
    QString title;
    QString message;
    HealthToolTarget target = HealthToolTarget::spaceCleanup;
    // The moment of the sample that raised it.
    QDateTime raisedAt;

    QString identity() const { return storedForm(kind); }

    bool operator==(const SystemHealthReminder &) const = default;
};
