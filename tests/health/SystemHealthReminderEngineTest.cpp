/*
 * Feeds made-up health samples to the reminder engine and checks which reminders come back, when,
 * and what ends up in the preference store. A helper builds a sample that meets the four rules at
 * once; the tests alter one reading of it or enable only the kinds they need, then pass it to
 * ingest() at offsets from one fixed start. Time passes only through each sample's capturedAt, so
 * half an hour of cooldown costs no waiting. The engine answers through futures, which are awaited
 * with the event loop running.
 */
#include "SystemHealthReminderEngine.h"
#include "InMemoryKeyValueStore.h"
#include "InMemorySystemHealthReminderPreferenceStore.h"
#include "UserDefaultsSystemHealthReminderPreferenceStore.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sample times and expected raisedAt values are offsets from this point, so results don't depend
// on the day of the run.
const QDateTime reminderEngineStart(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);

// qWaitFor keeps this thread's event loop running, so work posted to it can finish meanwhile.
// After a timeout the test is marked failed, and result() then blocks until the future is done.
// The constexpr branch lets the helper take a QFuture<void> too.
template <typename T> T reminderEngineAwait(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// A sample `seconds` after the start that meets every rule: 5 % free, load 0.9, critical memory
// pressure, a battery at 15 % on its own power.
SystemHealthSample reminderEngineAlarming(double seconds)
{
    SystemHealthSample sample;
    sample.capturedAt = reminderEngineStart.addMSecs(qint64(seconds * 1000));
    sample.volumeTotalBytes = 1000;
    sample.volumeFreeBytes = 50;
    sample.cpuLoad = 0.9;
    sample.memoryPressure = MemoryPressureLevel::critical;
    sample.battery = BatterySnapshot{0.15, false, std::nullopt};
    return sample;
}

std::unique_ptr<SystemHealthReminderEngine> reminderEngineWith(QList<SystemHealthReminderKind> kinds)
{
    return std::make_unique<SystemHealthReminderEngine>(
        std::make_shared<InMemorySystemHealthReminderPreferenceStore>(
            SystemHealthReminderPreferences(kinds)));
}

// Feeds samples every `spacing` seconds from 0 to `until`, all queued on the engine at once, and
// returns what each raised.
QList<QList<SystemHealthReminder>>
reminderEngineIngestAll(SystemHealthReminderEngine &engine,
                        const std::function<SystemHealthSample(double)> &sampleAt, double spacing,
                        double until)
{
    QList<QFuture<QList<SystemHealthReminder>>> futures;
    // The end point is included: spacing 5 and until 900 give 181 samples. `until` must not be
    // negative, or last() below would be called on an empty list.
    for (double t = 0; t <= until; t += spacing)
        futures.append(engine.ingest(sampleAt(t)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return futures.last().isFinished(); }, 30000));
    QList<QList<SystemHealthReminder>> raised;
    for (const auto &future : futures)
        raised.append(future.result());
    return raised;
}

// The times of the samples that raised anything.
QList<double> reminderEngineRaiseTimes(SystemHealthReminderEngine &engine,
                                       const std::function<SystemHealthSample(double)> &sampleAt,
                                       double spacing, double until)
{
    const QList<QList<SystemHealthReminder>> raised =
        reminderEngineIngestAll(engine, sampleAt, spacing, until);
    QList<double> times;
    for (qsizetype i = 0; i < raised.size(); ++i) {
        if (!raised[i].isEmpty())
            times.append(double(i) * spacing);
    }
    return times;
}

// Each row enables one kind and repeats its altered sample every 5 s for 900 s. The windows show
// in the expected times: 600 s for disk, 300 s for load, 180 s for memory, none for the battery.
// As 900 s is less than the cooldown of 1800 s, a row can raise only once.
TEST(SystemHealthReminderEngineRules, EachKindWaitsForItsWindowAndItsBoundaryDoesNotCount)
{
    using Kind = SystemHealthReminderKind;
    const struct
    {
        const char *name;
        Kind kind;
        std::function<void(SystemHealthSample &)> change;
        // Empty when the reading must not raise at all: 100 free of 1000 is exactly 10 % and stays
        // quiet, while 999 of 10000 is 9.99 % and raises. Load differs, since exactly 0.8 does
        // count.
        QList<double> raisedAt;
    } rows[]{
        {"disk at 5 %", Kind::diskPressure, [](SystemHealthSample &) {}, {600}},
        {"disk at 9.99 %",
         Kind::diskPressure,
         [](SystemHealthSample &s) { s.volumeTotalBytes = 10000, s.volumeFreeBytes = 999; },
         {600}},
        {"disk at exactly 10 %",
         Kind::diskPressure,
         [](SystemHealthSample &s) { s.volumeFreeBytes = 100; },
         {}},
        {"disk of unknown size",
         Kind::diskPressure,
         [](SystemHealthSample &s) { s.volumeTotalBytes = 0, s.volumeFreeBytes = 0; },
         {}},
        {"load exactly 0.8", Kind::sustainedCPU, [](SystemHealthSample &s) { s.cpuLoad = 0.8; }, {300}},
        {"load not a number",
         Kind::sustainedCPU,
         [](SystemHealthSample &s) { s.cpuLoad = std::nan(""); },
         {}},
        {"memory warning",
         Kind::memoryPressure,
         [](SystemHealthSample &s) { s.memoryPressure = MemoryPressureLevel::warning; },
         {180}},
        {"memory unavailable",
         Kind::memoryPressure,
         [](SystemHealthSample &s) { s.memoryPressure = MemoryPressureLevel::unavailable; },
         {}},
        {"battery at 15 %", Kind::battery, [](SystemHealthSample &) {}, {0}},
        {"battery at exactly 0.2", Kind::battery, [](SystemHealthSample &s) { s.battery->level = 0.2; }, {}},
        {"battery charging", Kind::battery, [](SystemHealthSample &s) { s.battery->isCharging = true; }, {}},
        {"no battery", Kind::battery, [](SystemHealthSample &s) { s.battery.reset(); }, {}},
    };
    for (const auto &row : rows) {
        auto engine = reminderEngineWith({row.kind});
        const auto sampleAt = [&](double t) {
            SystemHealthSample sample = reminderEngineAlarming(t);
            row.change(sample);
            return sample;
        };
        EXPECT_EQ(reminderEngineRaiseTimes(*engine, sampleAt, 5, 900), row.raisedAt) << row.name;
    }
}

TEST(SystemHealthReminderEngineRules, OneNormalSampleInTheWindowHoldsTheReminderBack)
{
    auto engine = reminderEngineWith({SystemHealthReminderKind::memoryPressure});
    const auto sampleAt = [](double t) {
        SystemHealthSample sample = reminderEngineAlarming(t);
        // Without this sample the reminder would come at 180 s. At 280 s the window reaches back
        // to exactly 100 s and still includes it; at 285 s it starts at 105 s.
        if (t == 100)
            sample.memoryPressure = MemoryPressureLevel::normal;
        return sample;
    };
    // The normal sample at 100 s stays in the window until 280 s.
    EXPECT_EQ(reminderEngineRaiseTimes(*engine, sampleAt, 5, 300), QList<double>{285});
}

// The 300 s window before the second sample runs from 700 s to 1000 s and contains that sample
// alone. The calm one is too old to spoil it, yet shows that the history reaches back past the
// window's start.
TEST(SystemHealthReminderEngineRules, AfterAPauseOneQualifyingSampleFillsTheWindow)
{
    auto engine = reminderEngineWith({SystemHealthReminderKind::sustainedCPU});
    SystemHealthSample calm = reminderEngineAlarming(0);
    calm.cpuLoad = 0.1;
    EXPECT_TRUE(reminderEngineAwait(engine->ingest(calm)).isEmpty());
    EXPECT_EQ(reminderEngineAwait(engine->ingest(reminderEngineAlarming(1000))).size(), 1);
}

TEST(SystemHealthReminderEngineRules, AKindCoolsDownForHalfAnHourAlsoWhenTheClockGoesBack)
{
    auto engine = reminderEngineWith({SystemHealthReminderKind::battery});
    EXPECT_EQ(reminderEngineRaiseTimes(*engine, reminderEngineAlarming, 5, 3700),
              (QList<double>{0, 1800, 3600}));

    auto setBack = reminderEngineWith({SystemHealthReminderKind::battery});
    // The cooldown is measured from this reminder at 3600 s, and the earlier sample neither raises
    // nor restarts it: 5395 s is 1795 s later and stays quiet, 5400 s is the full 1800 s and
    // raises.
    EXPECT_EQ(reminderEngineAwait(setBack->ingest(reminderEngineAlarming(3600))).size(), 1);
    EXPECT_TRUE(reminderEngineAwait(setBack->ingest(reminderEngineAlarming(0))).isEmpty());
    EXPECT_TRUE(reminderEngineAwait(setBack->ingest(reminderEngineAlarming(5395))).isEmpty());
    EXPECT_EQ(reminderEngineAwait(setBack->ingest(reminderEngineAlarming(5400))).size(), 1);
}

TEST(SystemHealthReminderEngineRules, OneSampleRaisesSeveralKindsInTheFixedOrder)
{
    auto engine =
        reminderEngineWith({SystemHealthReminderKind::battery, SystemHealthReminderKind::memoryPressure,
                            SystemHealthReminderKind::diskPressure});
    QList<SystemHealthReminder> raised;
    // Flattened in sample order: battery at 0 s, memory at 180 s, disk at 600 s. The battery
    // doesn't come twice, as 600 s is within its cooldown.
    for (const QList<SystemHealthReminder> &one :
         reminderEngineIngestAll(*engine, reminderEngineAlarming, 5, 600))
        raised.append(one);
    ASSERT_EQ(raised.size(), 3);
    EXPECT_EQ(raised[0].kind, SystemHealthReminderKind::battery);
    EXPECT_EQ(raised[1].kind, SystemHealthReminderKind::memoryPressure);
    EXPECT_EQ(raised[1].raisedAt, reminderEngineStart.addSecs(180));

    auto both =
        reminderEngineWith({SystemHealthReminderKind::battery, SystemHealthReminderKind::diskPressure});
    // Raises the battery reminder and starts its cooldown, and gives the disk window a sample far
    // enough back. At 1800 s the cooldown has just ended, so both kinds come from one sample, disk
    // first although battery was listed first.
    reminderEngineAwait(both->ingest(reminderEngineAlarming(0)));
    const QList<SystemHealthReminder> together =
        reminderEngineAwait(both->ingest(reminderEngineAlarming(1800)));
    const QDateTime at = reminderEngineStart.addSecs(1800);
    EXPECT_EQ(
        together,
        (QList<SystemHealthReminder>{
            {SystemHealthReminderKind::diskPressure, QStringLiteral("存储压力提醒"),
             QStringLiteral("可用容量低于 10% 已持续 10 分钟。可在「空间清理」中查看统计后再决定是否处理。"),
             HealthToolTarget::spaceCleanup, at},
            {SystemHealthReminderKind::battery, QStringLiteral("电池状态提醒"),
             QStringLiteral("电量低于 20% 且未充电。请查看电源状态说明。"), HealthToolTarget::batteryStatus,
             at}}));
    EXPECT_EQ(together[0].identity(), QStringLiteral("diskPressure"));
}

TEST(SystemHealthReminderEngineRules, TheHistoryKeepsTheLatest240Samples)
{
    // 240 samples 2.5 s apart span 597.5 s, short of the disk window; the 241st would reach back over
    // 600 s only if the first one were still kept.
    auto engine = reminderEngineWith({SystemHealthReminderKind::diskPressure});
    // 249 samples go in, so the oldest one left is the tenth, at 22.5 s. A 600 s window ending at
    // 600 s needs one at 0 s or before, so the condition fails.
    EXPECT_TRUE(reminderEngineRaiseTimes(*engine, reminderEngineAlarming, 2.5, 620).isEmpty());
    EXPECT_FALSE(reminderEngineAwait(
        engine->conditionHolds(SystemHealthReminderKind::diskPressure, reminderEngineStart.addSecs(600))));

    // With no kind enabled ingest() raises nothing, but conditionHolds() still answers from the
    // history. These 120 samples stay under the limit, so the one at 0 s is there to cover the
    // window.
    auto disabled = reminderEngineWith({});
    EXPECT_TRUE(reminderEngineRaiseTimes(*disabled, reminderEngineAlarming, 5, 595).isEmpty());
    // The samples were kept all the same.
    EXPECT_TRUE(reminderEngineAwait(
        disabled->conditionHolds(SystemHealthReminderKind::diskPressure, reminderEngineStart.addSecs(600))));
}

TEST(SystemHealthReminderEnginePreferences, StoredValuesEnableOnlyWhatTheyNameInAList)
{
    const QString key = QString::fromLatin1(UserDefaultsSystemHealthReminderPreferenceStore::key);
    // An entry of the wrong type voids the whole list, while an unknown name costs only itself.
    // Repeats collapse, and the result follows a fixed order, not the stored one.
    const struct
    {
        const char *name;
        std::optional<QVariant> stored;
        QList<SystemHealthReminderKind> enabled;
    } rows[]{
        {"missing", std::nullopt, {}},
        {"unknown name skipped",
         QStringList{QStringLiteral("battery"), QStringLiteral("fan")},
         {SystemHealthReminderKind::battery}},
        {"a number in the list", QVariantList{QStringLiteral("battery"), 3}, {}},
        {"a plain string", QStringLiteral("battery"), {}},
        {"a number", 3, {}},
        {"repeats and order",
         QStringList{QStringLiteral("memoryPressure"), QStringLiteral("diskPressure"),
                     QStringLiteral("memoryPressure")},
         {SystemHealthReminderKind::diskPressure, SystemHealthReminderKind::memoryPressure}},
    };
    for (const auto &row : rows) {
        InMemoryKeyValueStore defaults;
        if (row.stored)
            defaults.set(key, *row.stored);
        QObject ui;
        UserDefaultsSystemHealthReminderPreferenceStore store(defaults, &ui);
        EXPECT_EQ(store.load().enabledKinds(), row.enabled) << row.name;
    }
}

TEST(SystemHealthReminderEnginePreferences, ChoicesAreSavedInTheFixedOrderAndAnUnreadableValueStaysUntilThen)
{
    const QString key = QString::fromLatin1(UserDefaultsSystemHealthReminderPreferenceStore::key);
    const QVariant unreadable = QVariantList{QStringLiteral("battery"), 3};
    InMemoryKeyValueStore defaults;
    defaults.set(key, unreadable);
    QObject ui;
    SystemHealthReminderEngine engine(
        std::make_shared<UserDefaultsSystemHealthReminderPreferenceStore>(defaults, &ui));
    // The stored list names battery but also holds a number, so it loads as nothing enabled and
    // this alarming sample raises nothing.
    EXPECT_TRUE(reminderEngineAwait(engine.ingest(reminderEngineAlarming(0))).isEmpty());
    // Lets a write that may be queued on this thread arrive before the check that the value is
    // untouched.
    QCoreApplication::processEvents();
    EXPECT_EQ(defaults.object(key), unreadable);

    reminderEngineAwait(engine.setEnabled(true, SystemHealthReminderKind::memoryPressure));
    reminderEngineAwait(engine.setEnabled(true, SystemHealthReminderKind::diskPressure));
    // One write is the test's own set(), two come from setEnabled(). Finished futures don't yet
    // prove that the writes have arrived, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return defaults.writeCount() == 3; }, 10000));
    EXPECT_EQ(defaults.stringListValue(key),
              (QStringList{QStringLiteral("diskPressure"), QStringLiteral("memoryPressure")}));
    EXPECT_EQ(reminderEngineAwait(engine.currentPreferences()).enabledKinds(),
              (QList<SystemHealthReminderKind>{SystemHealthReminderKind::diskPressure,
                                               SystemHealthReminderKind::memoryPressure}));

    reminderEngineAwait(engine.setEnabled(false, SystemHealthReminderKind::memoryPressure));
    reminderEngineAwait(engine.setEnabled(false, SystemHealthReminderKind::diskPressure));
    reminderEngineAwait(engine.setEnabled(false, SystemHealthReminderKind::diskPressure));
    // Three more writes: switching off a kind that is already off saves again. The key then holds
    // an empty list instead of being removed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return defaults.writeCount() == 6; }, 10000));
    EXPECT_EQ(defaults.stringListValue(key), QStringList());
    EXPECT_TRUE(defaults.contains(key));
}

// The cooldown doesn't depend on the preferences: 60 s after the first reminder the kind is
// enabled again but still quiet. The two saves are the two setEnabled() calls; ingest() saves
// nothing.
TEST(SystemHealthReminderEnginePreferences, TurningAKindOffAndOnKeepsItsCooldown)
{
    auto store = std::make_shared<InMemorySystemHealthReminderPreferenceStore>(
        SystemHealthReminderPreferences({SystemHealthReminderKind::battery}));
    SystemHealthReminderEngine engine(store);
    EXPECT_EQ(reminderEngineAwait(engine.ingest(reminderEngineAlarming(0))).size(), 1);
    reminderEngineAwait(engine.setEnabled(false, SystemHealthReminderKind::battery));
    reminderEngineAwait(engine.setEnabled(true, SystemHealthReminderKind::battery));
    EXPECT_TRUE(reminderEngineAwait(engine.ingest(reminderEngineAlarming(60))).isEmpty());
    EXPECT_EQ(store->saveCount(), 2);
}

} // namespace
