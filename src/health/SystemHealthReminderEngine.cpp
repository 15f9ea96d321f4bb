/*
 * Keeps a bounded history of health samples and derives reminders from it. Each ingested sample is
 * appended, then every enabled kind is tested by holds() and afterwards against its cooldown; a
 * kind that passes both is recorded as raised and returned with its title, message and target. The
 * public instance calls only queue this work on the executor, so a preference change applies to
 * the samples ingested after it.
 */
#include "SystemHealthReminderEngine.h"

#include <QCoreApplication>

namespace {

// How long a windowed kind's condition must hold, in seconds; the battery looks at the newest sample only.
std::optional<qint64> reminderEngineWindow(SystemHealthReminderKind kind)
{
    // The periods are repeated in words in message() and in the kind's detail text, so 600 s here
    // and "10 分钟" there must change together.
    switch (kind) {
    case SystemHealthReminderKind::diskPressure:
        return 600;
    case SystemHealthReminderKind::sustainedCPU:
        return 300;
    case SystemHealthReminderKind::memoryPressure:
        return 180;
    case SystemHealthReminderKind::battery:
        return std::nullopt;
    }
    return std::nullopt;
}

// Comparisons with a value that is not a number are false, so NaN never satisfies a rule.
bool reminderEngineSampleQualifies(SystemHealthReminderKind kind, const SystemHealthSample &sample)
{
    // Judges one sample alone; holds() adds the time. The limits are strict for disk and battery,
    // so exactly 10% free or a 20% charge does not qualify, while a load of exactly 0.8 does. The
    // check of the total comes first and keeps an unknown capacity out of the division.
    switch (kind) {
    case SystemHealthReminderKind::diskPressure:
        return sample.volumeTotalBytes >= 1 &&
               double(sample.volumeFreeBytes) / double(sample.volumeTotalBytes) < 0.1;
    case SystemHealthReminderKind::sustainedCPU:
        return sample.cpuLoad >= 0.8;
    case SystemHealthReminderKind::memoryPressure:
        return sample.memoryPressure == MemoryPressureLevel::warning ||
               sample.memoryPressure == MemoryPressureLevel::critical;
    case SystemHealthReminderKind::battery:
        return sample.battery && !sample.battery->isCharging && sample.battery->level < 0.2;
    }
    return false;
}

} // namespace

// The preferences are loaded through the member because the parameter has been moved from by then.
// This relies on m_store being declared before m_preferences, and on a store that is not null.
SystemHealthReminderEngine::SystemHealthReminderEngine(
    std::shared_ptr<SystemHealthReminderPreferenceStoring> store)
    : m_store(std::move(store)), m_preferences(m_store->load())
{
}

QFuture<SystemHealthReminderPreferences> SystemHealthReminderEngine::currentPreferences()
{
    return m_executor.run([this] { return m_preferences; });
}

// The choice takes effect in memory before it is saved. The cooldown is left alone, so turning a
// kind off and on again does not let it fire early.
QFuture<void> SystemHealthReminderEngine::setEnabled(bool enabled, SystemHealthReminderKind kind)
{
    return m_executor.run([this, enabled, kind] {
        m_preferences = m_preferences.with(kind, enabled);
        m_store->save(m_preferences);
    });
}

// The sample is captured by value, since the caller's object may be gone when the worker gets to
// it.
QFuture<QList<SystemHealthReminder>> SystemHealthReminderEngine::ingest(const SystemHealthSample &sample)
{
    return m_executor.run([this, sample] { return ingestNow(sample); });
}

// Ignores both the preference and the cooldown and changes nothing, so it can be true for a kind
// that ingest() does not raise.
QFuture<bool> SystemHealthReminderEngine::conditionHolds(SystemHealthReminderKind kind, const QDateTime &now)
{
    return m_executor.run([this, kind, now] { return holds(kind, now); });
}

QList<SystemHealthReminder> SystemHealthReminderEngine::ingestNow(const SystemHealthSample &sample)
{
    // The new sample must be in the history before the rules run, as the battery rule reads the
    // newest entry. The limit also bounds what a window can cover: 240 samples taken 2 s apart
    // span 478 s, too little for the 600 s disk window.
    m_history.push_back(sample);
    while (m_history.size() > std::size_t(historyLimit))
        m_history.pop_front();
    QList<SystemHealthReminder> raised;
    const QDateTime &now = sample.capturedAt;
    for (SystemHealthReminderKind kind : m_preferences.enabledKinds()) {
        if (!holds(kind, now))
            continue;
        const auto last = m_lastRaised.constFind(int(kind));
        // A clock set back gives a negative difference, which is still inside the cooldown.
        if (last != m_lastRaised.cend() && last->secsTo(now) < cooldownSeconds)
            continue;
        // Recorded only when a reminder is really raised, so a condition that persists does not
        // extend its own cooldown: raised at 0 s, it is suppressed at 1799 s and raised again at
        // 1800 s.
        m_lastRaised.insert(int(kind), now);
        raised.append({kind, SystemHealthReminderKinds::title(kind), message(kind), target(kind), now});
    }
    return raised;
}

// A windowed kind holds only if the history covers the window and every sample from its start
// onwards qualifies; one that does not is enough to fail.
bool SystemHealthReminderEngine::holds(SystemHealthReminderKind kind, const QDateTime &now) const
{
    if (m_history.empty())
        return false;
    const std::optional<qint64> window = reminderEngineWindow(kind);
    if (!window)
        return reminderEngineSampleQualifies(kind, m_history.back());
    // With now at 12:10:00 the disk window starts at 12:00:00, and the oldest sample must be from
    // that moment or earlier.
    const QDateTime windowStart = now.addSecs(-*window);
    // Until the history reaches back over the whole window, nothing has held for that long.
    if (m_history.front().capturedAt > windowStart)
        return false;
    // Stays false when all samples are older than the window, for example when conditionHolds() is
    // asked about a much later moment; an empty window is no proof.
    bool anyInWindow = false;
    for (const SystemHealthSample &sample : m_history) {
        if (sample.capturedAt < windowStart)
            continue;
        anyInWindow = true;
        if (!reminderEngineSampleQualifies(kind, sample))
            return false;
    }
    return anyInWindow;
}

// The figures are fixed words, not built from the rules above, and need the same edit when a limit
// or window changes.
QString SystemHealthReminderEngine::message(SystemHealthReminderKind kind)
{
    switch (kind) {
    case SystemHealthReminderKind::diskPressure:
        return QCoreApplication::translate(
            "SystemHealthReminderEngine",
            "可用容量低于 10% 已持续 10 分钟。可在「空间清理」中查看统计后再决定是否处理。");
    case SystemHealthReminderKind::sustainedCPU:
        return QCoreApplication::translate(
            "SystemHealthReminderEngine",
            "CPU 负载持续偏高已超过 5 分钟。可在「本机状态」证据卡查看持续状态的判断依据。");
    case SystemHealthReminderKind::memoryPressure:
        return QCoreApplication::translate(
            "SystemHealthReminderEngine",
            "系统内存压力偏高已持续 3 分钟。可在「本机状态」证据卡查看判断依据与建议。");
    case SystemHealthReminderKind::battery:
        return QCoreApplication::translate("SystemHealthReminderEngine",
                                           "电量低于 20% 且未充电。请查看电源状态说明。");
    }
    return {};
}

// Processor and memory lead to the evidence card, where the basis of the verdict is explained;
// disk and battery have their own destinations.
HealthToolTarget SystemHealthReminderEngine::target(SystemHealthReminderKind kind)
{
    switch (kind) {
    case SystemHealthReminderKind::diskPressure:
        return HealthToolTarget::spaceCleanup;
    case SystemHealthReminderKind::sustainedCPU:
    case SystemHealthReminderKind::memoryPressure:
        return HealthToolTarget::evidenceCard;
    case SystemHealthReminderKind::battery:
        return HealthToolTarget::batteryStatus;
    }
    return HealthToolTarget::evidenceCard;
}
