#pragma once

#include "SerialExecutor.h"
#include "SystemHealthReminder.h"
#include "SystemHealthReminderPreferenceStoring.h"
#include "SystemHealthSample.h"

#include <QFuture>
#include <QHash>

#include <deque>
#include <memory>

// Decides, for every enabled reminder kind, whether its condition has held long enough over the
// latest samples, and raises each kind at most once every 30 minutes. Serialised: every call runs on
// its own worker in the order made, and only there are the history and the cooldowns touched; callers
// await the futures. The preferences are read once, when the engine is built (on the calling thread),
// and written back at every change. History and cooldowns live in memory only.
class SystemHealthReminderEngine
{
public:
    static constexpr int historyLimit = 240;
    static constexpr qint64 cooldownSeconds = 1800;

    explicit SystemHealthReminderEngine(std::shared_ptr<SystemHealthReminderPreferenceStoring> store);

    QFuture<SystemHealthReminderPreferences> currentPreferences();
    QFuture<void> setEnabled(bool enabled, SystemHealthReminderKind kind);
    // The reminders this sample raises, in the fixed kind order; possibly none.
    QFuture<QList<SystemHealthReminder>> ingest(const SystemHealthSample &sample);
    // Whether the kind's rule holds over the history with its window ending at `now`.
    QFuture<bool> conditionHolds(SystemHealthReminderKind kind, const QDateTime &now);

    static QString message(SystemHealthReminderKind kind);
    static HealthToolTarget target(SystemHealthReminderKind kind);

private:
    QList<SystemHealthReminder> ingestNow(const SystemHealthSample &sample);
    bool holds(SystemHealthReminderKind kind, const QDateTime &now) const;

    std::shared_ptr<SystemHealthReminderPreferenceStoring> m_store;
    SystemHealthReminderPreferences m_preferences;
    std::deque<SystemHealthSample> m_history;
    QHash<int, QDateTime> m_lastRaised;
    SerialExecutor m_executor{QStringLiteral("SystemHealthReminderEngine")};
};
