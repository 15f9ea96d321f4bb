/*
 * Drives the dashboard view model through activation, its sampling loop, recording, clearing and
 * reminders, with the real trend store and reminder engine between scripted doubles. A pass takes
 * a sample, has the trend store write it and then publishes the results; the doubles can stop it
 * at the sampler or at the document write, so a test can act in between. The loop's waits end when
 * a test wakes or cancels them, so no test sits through a refresh interval. Passes and waits
 * resume on the test's thread, which must therefore keep its event loop running. The last test
 * checks the real timer wait by itself.
 */
#include "SystemHealthDashboardViewModel.h"
#include "HealthModelDoubles.h"
#include "InMemorySystemHealthReminderPreferenceStore.h"
#include "InjectedApplicationActivation.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A machine in good health: half the volume free, normal memory pressure, a light load, online.
SystemHealthSample healthModelCalmSample()
{
    // The battery is left unset; tests about battery reminders add one.
    SystemHealthSample sample;
    sample.memoryPressure = MemoryPressureLevel::normal;
    sample.memoryPressureRawValue = 1;
    sample.volumeTotalBytes = 1'000'000'000;
    sample.volumeFreeBytes = 500'000'000;
    sample.cpuLoad = 0.1;
    sample.processorCount = 8;
    sample.network.isConnected = true;
    sample.network.interfaceName = QStringLiteral("eth0");
    return sample;
}

class HealthDashboardModelTest : public ::testing::Test
{
protected:
    void SetUp() override { build(); }

    void TearDown() override
    {
        // Dropping the model cancels its loop. The next two calls free a pass or a store worker
        // that a test, perhaps one that failed half-way, left waiting at the sampler or at the
        // write gate.
        m_model.reset();
        m_sampler->release();
        m_documents->open();
        // Every loop wait ends with its cancellation; let the loops finish before the doubles go.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_sleep.active() == 0; }, 10000));
    }

    // Can be called again within a test. The store, the engine and the model are new each time,
    // while the sampler with its call count, the document, the activation and the recorded waits
    // carry over.
    void build(QList<SystemHealthReminderKind> enabled = {})
    {
        // The old model goes before the store and the engine it uses are replaced.
        m_model.reset();
        // This puts the calm sample back, so a test has to set its own sample after build().
        m_sampler->setSample(healthModelCalmSample());
        m_trendStore = std::make_shared<SystemHealthTrendStore>(m_documents);
        m_engine = std::make_shared<SystemHealthReminderEngine>(
            std::make_shared<InMemorySystemHealthReminderPreferenceStore>(
                SystemHealthReminderPreferences(enabled)));
        // The lambdas read the fixture's flags at the moment of the call, so a test can change
        // them after the model is built.
        m_model = std::make_unique<SystemHealthDashboardViewModel>(
            m_sampler, m_trendStore, m_engine, m_activation, [this] { return m_lowPower; },
            m_sleep.function());
        m_model->setScanningProvider([this] { return m_scanning; });
    }

    static void finish(QCoro::Task<> &task)
    {
        // Lets the event loop run until the coroutine is done; blocking here would keep the
        // coroutine from resuming on this same thread. A pass that hangs fails after ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }, 10000));
    }

    void activate(const SystemHealthSamplingConsumer &consumer, const QString &configuration,
                  bool automatic = true, double base = 5)
    {
        // The configuration text acts as a key: repeating it while the loop runs brings no new
        // sample. The helper returns after the first pass, so a test that holds the sampler must
        // call the model directly.
        QCoro::Task<> task = m_model->activate(consumer, configuration, automatic, base);
        finish(task);
    }

    void tick()
    {
        QCoro::Task<> task = m_model->tick();
        finish(task);
    }

    // Ends the loop's current wait and lets the pass that follows finish.
    void wakeLoop()
    {
        // The count is needed besides isSampling(): just after the wake the pass may not have
        // begun, and isSampling() alone would already be false.
        const int before = m_sampler->calls();
        ASSERT_TRUE(m_sleep.wake());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return m_sampler->calls() > before && !m_model->isSampling(); }, 10000));
    }

    std::shared_ptr<ScriptedHealthSampler> m_sampler = std::make_shared<ScriptedHealthSampler>();
    std::shared_ptr<GatedHealthDocumentAccess> m_documents = std::make_shared<GatedHealthDocumentAccess>();
    std::shared_ptr<SystemHealthTrendStore> m_trendStore;
    std::shared_ptr<SystemHealthReminderEngine> m_engine;
    std::shared_ptr<InjectedApplicationActivation> m_activation =
        std::make_shared<InjectedApplicationActivation>();
    bool m_lowPower = false;
    bool m_scanning = false;
    ManualHealthLoopSleep m_sleep;
    std::unique_ptr<SystemHealthDashboardViewModel> m_model;
    const SystemHealthSamplingConsumer m_dashboard = SystemHealthSamplingConsumer::dashboard();
    const SystemHealthSamplingConsumer m_menuBar = SystemHealthSamplingConsumer::menuBar();
};

TEST_F(HealthDashboardModelTest, TheCadenceFollowsTheFloorsWithItsReason)
{
    // The interval is the larger of the base and the floor of the condition named: 30 for
    // background or low power, 60 for a scan, 120 for a locked screen. With base 5 a lock gives
    // 120, with base 300 it stays 300, and the reason names the lock in both.
    const struct
    {
        double base;
        bool active;
        bool lowPower;
        bool scanning;
        bool locked;
        double interval;
        const char *reason;
    } rows[]{
        {5, true, false, false, false, 5, "前台活跃，按基础间隔采样"},
        {5, false, false, false, false, 30, "应用在后台，采样间隔放宽"},
        {5, true, true, false, false, 30, "低电量模式，采样间隔放宽"},
        {5, true, false, true, false, 60, "空间分析扫描进行中，采样间隔放宽"},
        {5, true, false, false, true, 120, "屏幕已锁定，采样间隔放宽"},
        {300, true, false, false, true, 300, "屏幕已锁定，采样间隔放宽"},
        {60, false, false, false, false, 60, "应用在后台，采样间隔放宽"},
    };
    for (const auto &row : rows) {
        build();
        m_activation->setActive(row.active);
        m_lowPower = row.lowPower;
        m_scanning = row.scanning;
        SystemHealthSample sample = healthModelCalmSample();
        // The lock reaches the model through the sample, unlike the other three conditions, so it
        // counts once a pass has landed.
        sample.screenLocked = row.locked;
        m_sampler->setSample(sample);
        const QString configuration = QStringLiteral("true-%1").arg(row.base);
        activate(m_dashboard, configuration, true, row.base);
        EXPECT_EQ(m_model->refreshInterval(), row.interval) << row.reason;
        EXPECT_EQ(m_model->refreshReason(), QString::fromUtf8(row.reason));
        // The loop waits the same interval, read when the wait begins.
        ASSERT_FALSE(m_sleep.requested().isEmpty());
        // The list keeps the waits of earlier rows, so the newest one is the one to compare.
        EXPECT_EQ(m_sleep.requested().constLast(), row.interval) << row.reason;
        m_model->deactivate(m_dashboard);
        // The next row must not start while this row's wait is still open.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_sleep.active() == 0; }, 10000));
    }
}

TEST_F(HealthDashboardModelTest, ConsumersShareOneLoopThatStopsWithTheLastOfThem)
{
    activate(m_dashboard, QStringLiteral("true-automatic"));
    EXPECT_EQ(m_sampler->calls(), 1);
    EXPECT_EQ(m_sleep.active(), 1);

    // The same configuration from a second screen neither samples nor starts a second loop.
    activate(m_menuBar, QStringLiteral("true-automatic"));
    EXPECT_EQ(m_sampler->calls(), 1);
    EXPECT_EQ(m_sleep.active(), 1);

    wakeLoop();
    EXPECT_EQ(m_sampler->calls(), 2);
    EXPECT_EQ(m_sleep.active(), 1);

    m_model->deactivate(m_dashboard);
    // The loop belongs to the consumers together: the one that started it has left and it still
    // samples for the other.
    wakeLoop();
    EXPECT_EQ(m_sampler->calls(), 3);
    EXPECT_EQ(m_sleep.active(), 1);

    // Here the wait ends by cancellation and not by wake(), and the loop has to tell them apart: a
    // wake took the count from 2 to 3, the cancellation leaves it at 3.
    m_model->deactivate(m_menuBar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sleep.active() == 0; }, 10000));
    EXPECT_EQ(m_sampler->calls(), 3);

    // Coming back after everyone left samples at once, even with the configuration of before.
    activate(m_menuBar, QStringLiteral("true-automatic"));
    EXPECT_EQ(m_sampler->calls(), 4);
    EXPECT_EQ(m_sleep.active(), 1);
}

TEST_F(HealthDashboardModelTest, WithoutAutomaticRefreshEachActivationSamplesOnceAndNoLoopRuns)
{
    activate(m_dashboard, QStringLiteral("false-automatic"), false);
    EXPECT_EQ(m_sampler->calls(), 1);
    EXPECT_EQ(m_sleep.active(), 0);
    // Stronger than active() being 0: no wait was ever begun.
    EXPECT_TRUE(m_sleep.requested().isEmpty());
    // The refresh button still samples.
    tick();
    EXPECT_EQ(m_sampler->calls(), 2);
    EXPECT_EQ(m_sleep.active(), 0);
}

TEST_F(HealthDashboardModelTest, AnActivationOvertakenDuringItsFirstPassStartsNoLoopForItsConfiguration)
{
    // The screen goes while its first pass waits for the sample: no loop, and the sample is dropped.
    m_sampler->hold();
    // Called directly because the activate() helper would wait for a pass that cannot end while
    // the sampler holds.
    QCoro::Task<> gone = m_model->activate(m_dashboard, QStringLiteral("true-automatic"), true, 5);
    // A held answer proves the pass has reached the sampler, so the deactivation below falls in
    // the middle of it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sampler->heldCount() == 1; }, 10000));
    m_model->deactivate(m_dashboard);
    m_sampler->release();
    finish(gone);
    EXPECT_EQ(m_sleep.active(), 0);
    EXPECT_FALSE(m_model->sample().has_value());
    EXPECT_FALSE(m_model->isSampling());

    // The settings change while the first pass waits: only the new configuration's loop runs, at its
    // own base interval.
    m_sampler->hold();
    QCoro::Task<> stale = m_model->activate(m_dashboard, QStringLiteral("true-automatic"), true, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sampler->heldCount() == 1; }, 10000));
    QCoro::Task<> current = m_model->activate(m_dashboard, QStringLiteral("true-fiveMinutes"), true, 300);
    m_sampler->release();
    finish(stale);
    finish(current);
    EXPECT_EQ(m_sleep.active(), 1);
    // The list covers the whole test, so a single entry shows that neither overtaken activation
    // began a wait; a loop of the stale one would have added a 5.
    ASSERT_EQ(m_sleep.requested().size(), 1);
    EXPECT_EQ(m_sleep.requested().constFirst(), 300);
}

TEST_F(HealthDashboardModelTest, RefreshDuringAPassDoesNothing)
{
    m_sampler->hold();
    QCoro::Task<> first = m_model->tick();
    // The coroutine runs up to its first suspension inside the call, so the flag is already up
    // here.
    EXPECT_TRUE(m_model->isSampling());
    QCoro::Task<> second = m_model->tick();
    // The second task ends while the first is still held, so it was turned away and not queued;
    // the count after the release confirms it.
    finish(second);
    EXPECT_EQ(m_sampler->calls(), 1);
    m_sampler->release();
    finish(first);
    EXPECT_EQ(m_sampler->calls(), 1);
    EXPECT_FALSE(m_model->isSampling());
    EXPECT_EQ(m_model->evidenceCards().size(), 4);
}

TEST_F(HealthDashboardModelTest, AClearDuringARecordingWinsWhileCardsAndRemindersStillFollow)
{
    build({SystemHealthReminderKind::battery});
    SystemHealthSample sample = healthModelCalmSample();
    // A battery at 0.1 is low enough for the engine to raise the one enabled kind.
    sample.battery = BatterySnapshot{0.1, false, std::nullopt};
    m_sampler->setSample(sample);

    // The closed gate keeps the recording inside its write, so the clear arrives after the
    // recording began and before it is stored.
    m_documents->close();
    QCoro::Task<> pass = m_model->tick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_documents->writesStarted() == 1; }, 10000));
    m_model->clearTrends();
    // The clear shows at once, without waiting for the document.
    EXPECT_EQ(m_model->trends(), SystemHealthTrends::empty());
    // A refresh while the clear is being written does nothing.
    QCoro::Task<> refused = m_model->tick();
    finish(refused);
    EXPECT_EQ(m_sampler->calls(), 1);

    m_documents->open();
    finish(pass);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_documents->memory().writeCount() == 3; }, 10000));
    // The recording, the clear, and the clear written again after the recording.
    EXPECT_EQ(m_documents->memory().document(), SystemHealthTrends::empty().toJson());
    EXPECT_EQ(m_model->trends(), SystemHealthTrends::empty());
    EXPECT_FALSE(m_model->trendClearFailed());
    EXPECT_EQ(m_model->evidenceCards().size(), 4);
    // Clearing drops trend points only; the reminder found by the same pass still appears.
    ASSERT_EQ(m_model->reminders().size(), 1);
    EXPECT_EQ(m_model->reminders().constFirst().kind, SystemHealthReminderKind::battery);

    // Once the clear has settled, sampling records again.
    tick();
    // One point and not two: the recording that was held left nothing behind.
    EXPECT_EQ(m_model->trends().cpu.size(), 1);
}

TEST_F(HealthDashboardModelTest, AFailedSaveAndAFailedClearRaiseTheirFlagsUntilAWriteSucceeds)
{
    m_documents->memory().setFailsWrites(true);
    tick();
    EXPECT_TRUE(m_model->trendPersistDegraded());
    // The trends in memory still hold the new points.
    EXPECT_EQ(m_model->trends().cpu.size(), 1);

    // The store cannot write the clear either, so the model first shows empty trends and has to
    // bring the old point back.
    m_model->clearTrends();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_model->trendClearFailed(); }, 10000));
    // What the store still holds is shown again.
    EXPECT_EQ(m_model->trends().cpu.size(), 1);

    m_documents->memory().setFailsWrites(false);
    m_model->clearTrends();
    // Checked without a wait: asking for a new clear lowers this flag at once, while the flag for
    // failed saves falls after a write has succeeded.
    EXPECT_FALSE(m_model->trendClearFailed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_model->trendPersistDegraded(); }, 10000));
    EXPECT_EQ(m_model->trends(), SystemHealthTrends::empty());
    tick();
    EXPECT_FALSE(m_model->trendPersistDegraded());
}

TEST_F(HealthDashboardModelTest, APassPublishesTheScoreTheCardsInOrderAndTheProvidersLink)
{
    // Before the first pass there is a starting score, and its basis says that nothing has been
    // sampled yet.
    EXPECT_EQ(m_model->healthScore(), 96);
    EXPECT_EQ(m_model->scoreBasis(), QStringLiteral("尚未采样"));
    SystemHealthSample sample = healthModelCalmSample();
    // 50 million of 1000 million bytes leaves 5% free, which counts as tight and takes the score
    // to 78.
    sample.volumeFreeBytes = 50'000'000;
    m_sampler->setSample(sample);
    SpaceAnalysisLink link;
    link.hasResult = true;
    link.largeFileCount = 3;
    link.largeFileBytes = 3'000'000;
    m_model->setSpaceAnalysisLinkProvider([link] { return link; });
    tick();
    EXPECT_EQ(m_model->storagePressure(), StoragePressureLevel::tight);
    EXPECT_EQ(m_model->healthScore(), 78);
    EXPECT_EQ(m_model->healthTitle(), QStringLiteral("状态良好"));
    QStringList ids;
    for (const HealthEvidenceCard &card : m_model->evidenceCards())
        ids.append(card.id);
    // The battery card has its place even though this sample has no battery. Index 2 below relies
    // on this order.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("memory"), QStringLiteral("cpu"), QStringLiteral("storage"),
                                QStringLiteral("battery")}));
    EXPECT_EQ(m_model->evidenceCards()[2].evidence.recommendation.action,
              QStringLiteral("在「空间清理」查看统计结果后逐项决定"));
}

TEST_F(HealthDashboardModelTest, APassPublishesWhatItFoundInOneTurnOfTheEventLoopWithItsEnd)
{
    build({SystemHealthReminderKind::battery});
    SystemHealthSample sample = healthModelCalmSample();
    sample.battery = BatterySnapshot{0.1, false, std::nullopt};
    m_sampler->setSample(sample);

    // What a screen sees, in order; a repeating zero timer marks each turn of the event loop between.
    QStringList seen;
    // The interval and the reason are recorded but not demanded later; the other four must appear.
    const std::pair<void (SystemHealthDashboardViewModel::*)(), QString> published[] = {
        {&SystemHealthDashboardViewModel::sampleChanged, u"sample"_qs},
        {&SystemHealthDashboardViewModel::trendsChanged, u"trends"_qs},
        {&SystemHealthDashboardViewModel::remindersChanged, u"reminders"_qs},
        {&SystemHealthDashboardViewModel::evidenceCardsChanged, u"cards"_qs},
        {&SystemHealthDashboardViewModel::refreshIntervalChanged, u"interval"_qs},
        {&SystemHealthDashboardViewModel::refreshReasonChanged, u"reason"_qs},
    };
    for (const auto &[change, name] : published)
        QObject::connect(m_model.get(), change, m_model.get(), [&seen, name] { seen.append(name); });
    // One signal marks both ends of a pass, so the flag is read to tell which end it is.
    QObject::connect(m_model.get(), &SystemHealthDashboardViewModel::isSamplingChanged, m_model.get(),
                     [&] { seen.append(m_model->isSampling() ? u"sampling"_qs : u"sampled"_qs); });
    QTimer turns;
    turns.setInterval(0);
    int turnCount = 0;
    QObject::connect(&turns, &QTimer::timeout, &turns, [&seen, &turnCount] {
        ++turnCount;
        // Turns in a row collapse into one entry, and none is added once the pass has ended, so
        // the list stays the same however many turns go by.
        if (seen.constLast() != u"turn" && seen.constLast() != u"sampled")
            seen.append(u"turn"_qs);
    });

    // The trend write is held: the sample is taken but nothing of it is shown yet, however many turns
    // of the event loop pass. The worker may start the write before the loop has turned once.
    m_documents->close();
    QCoro::Task<> pass = m_model->tick();
    // Started after tick(), which has already recorded its first entry: the handler reads the last
    // entry, and that needs a list that is not empty.
    turns.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_documents->writesStarted() == 1; }, 10000));
    const int turnsBeforeTheWrite = turnCount;
    // At least two more turns pass with the write held, time enough for anything published too
    // early to show up in the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return turnCount > turnsBeforeTheWrite + 1; }, 10000));
    EXPECT_FALSE(m_model->sample().has_value());
    EXPECT_TRUE(m_model->isSampling());
    EXPECT_EQ(seen, (QStringList{u"sampling"_qs, u"turn"_qs}));

    m_documents->open();
    finish(pass);
    turns.stop();
    // What follows the last turn is the publication. For sampling, turn, sample, trends,
    // reminders, cards, sampled, the last turn is at index 1 and the rest lands together. Had the
    // loop turned in between, a second turn would lengthen the part before it and the next check
    // would fail.
    const QStringList landed = seen.mid(seen.lastIndexOf(u"turn"_qs) + 1);
    EXPECT_EQ(seen.mid(0, seen.size() - landed.size()), (QStringList{u"sampling"_qs, u"turn"_qs}))
        << seen.join(u' ').toStdString();
    for (const QString &name : {u"sample"_qs, u"trends"_qs, u"reminders"_qs, u"cards"_qs})
        EXPECT_TRUE(landed.contains(name)) << seen.join(u' ').toStdString();
    ASSERT_FALSE(landed.isEmpty());
    // The end of sampling comes last, so a screen that reacts to it finds the new values in place.
    EXPECT_EQ(landed.constLast(), u"sampled"_qs);
    EXPECT_EQ(m_model->trends().cpu.size(), 1);
    EXPECT_EQ(m_model->reminders().size(), 1);
}

TEST_F(HealthDashboardModelTest, ReminderChoicesGoThroughTheEngineAndDismissingRemovesTheKind)
{
    m_model->setReminderEnabled(true, SystemHealthReminderKind::battery);
    // The choice takes effect asynchronously, and the pass below needs it in force.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_model->preferences().isEnabled(SystemHealthReminderKind::battery); }, 10000));
    SystemHealthSample sample = healthModelCalmSample();
    sample.battery = BatterySnapshot{0.1, false, std::nullopt};
    m_sampler->setSample(sample);
    tick();
    // Past the 30-minute cooldown the same kind is raised again.
    m_sampler->clock().advance(1800 * 1000);
    tick();
    ASSERT_EQ(m_model->reminders().size(), 2);
    // One reminder is passed in and both disappear, because dismissal goes by kind and not by
    // entry.
    m_model->dismissReminder(m_model->reminders().constFirst());
    EXPECT_TRUE(m_model->reminders().isEmpty());
}

} // namespace

namespace {

TEST(HealthLoopTimerWait, ACancelEndsAnHourLongWaitAtOnceAndAShortWaitEndsByItself)
{
    CancellationToken cancellation;
    QCoro::Task<> hour = timerLoopSleep()(3600, cancellation);
    // Not ready yet, so the end seen below comes from the cancellation.
    EXPECT_FALSE(hour.isReady());
    cancellation.cancel();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hour.isReady(); }, 5000));

    QCoro::Task<> moment = timerLoopSleep()(0.01, CancellationToken());
    EXPECT_TRUE(QTest::qWaitFor([&] { return moment.isReady(); }, 5000));
    // An already cancelled wait does not wait at all.
    CancellationToken cancelled;
    cancelled.cancel();
    // No event loop runs between the call and the check, so the task must be finished when the
    // call returns.
    EXPECT_TRUE(timerLoopSleep()(3600, cancelled).isReady());
}

} // namespace
