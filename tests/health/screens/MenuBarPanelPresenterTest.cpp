/*
 * Runs a menu bar panel presenter against a health model with a controllable sampler and sleep,
 * without drawing any QML. Showing the presenter registers its consumer with the model, which
 * starts a sampling pass; hiding it removes that consumer and leaves others alone. The tests
 * follow this by comparing the model's consumer list, the sampler's call count and the requested
 * sleep intervals. Published samples then travel the other way, from the model through the
 * presenter's change signal into its texts and trend.
 */
#include "MenuBarPanelPresenter.h"
#include "MenuPanelHealthHarness.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MenuBarPanelPresenterTest : public ::testing::Test
{
protected:
    MenuBarPanelPresenterTest()
    {
        m_presenter.setViewModel(m_health.model());
        m_presenter.setSettings(m_health.settings());
    }

    // The count must match exactly: a pass too many fails just like one too few, after the ten
    // seconds run out. Waiting for isSampling to clear as well means the pass has ended, not
    // merely begun.
    bool sampledTimes(int calls)
    {
        return QTest::qWaitFor([&] { return m_health.sampler().calls() == calls && !m_health.model()->isSampling(); },
                               10000);
    }

    MenuPanelHealthHarness m_health;
    // Declared after the harness, so it is destroyed first, while the model and settings it was
    // given still exist.
    MenuBarPanelPresenter m_presenter;
};

} // namespace

TEST_F(MenuBarPanelPresenterTest, ShownPanelIsOneConsumerUntilHidden)
{
    // Handing over the model and settings in the fixture registers nothing; that starts with
    // setShown(true).
    EXPECT_TRUE(m_health.model()->consumers().isEmpty());
    m_presenter.setShown(true);
    EXPECT_EQ(m_health.model()->consumers(), QList{m_presenter.consumer()});
    EXPECT_EQ(m_presenter.consumer().kind, SystemHealthSamplingConsumer::Kind::menuBar);
    ASSERT_TRUE(sampledTimes(1));

    // A dashboard looking too stays registered when the panel leaves.
    const SystemHealthSamplingConsumer dashboard = SystemHealthSamplingConsumer::dashboard();
    // The task is kept in a local so the wait below can poll it until the activation has finished.
    QCoro::Task<> dashboardActivation =
        m_health.model()->activate(dashboard, m_health.settings()->dashboardRefreshTaskID(), true, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dashboardActivation.isReady(); }, 10000));
    m_presenter.setShown(false);
    EXPECT_EQ(m_health.model()->consumers(), QList{dashboard});
    m_health.model()->deactivate(dashboard);

    // Opening again registers the same identity again, and the configuration being new, samples.
    m_presenter.setShown(true);
    EXPECT_EQ(m_health.model()->consumers(), QList{m_presenter.consumer()});
    EXPECT_TRUE(sampledTimes(2));
    m_presenter.setShown(false);
    EXPECT_TRUE(m_health.model()->consumers().isEmpty());
}

TEST_F(MenuBarPanelPresenterTest, SettingsChangedWhileShownActivateOnceMoreWithTheirBaseInterval)
{
    // The automatic preference comes last because a new harness already starts with it; this way
    // each row really changes the setting.
    const struct { DashboardRefreshPreference preference; double base; } rows[] = {
        {DashboardRefreshPreference::thirtySeconds, 30},
        {DashboardRefreshPreference::sixtySeconds, 60},
        {DashboardRefreshPreference::fiveMinutes, 300},
        {DashboardRefreshPreference::automatic, 5},
    };
    m_presenter.setShown(true);
    ASSERT_TRUE(sampledTimes(1));
    // Showing the panel accounts for the first pass and each row adds exactly one, so the sampler
    // stands at five calls after the four rows.
    int calls = 1;
    for (const auto &row : rows) {
        m_health.settings()->setDashboardRefreshPreference(row.preference);
        EXPECT_TRUE(sampledTimes(++calls)) << row.base;
        // Activating again replaces the presenter's entry; a second entry for the same panel would
        // fail here.
        EXPECT_EQ(m_health.model()->consumers(), QList{m_presenter.consumer()});
        // The loop waits the preference's base interval.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !m_health.sleep().requested().isEmpty() && m_health.sleep().requested().last() == row.base; },
            10000))
            << row.base;
    }
    // Hidden, a change of settings registers nothing.
    m_presenter.setShown(false);
    m_health.settings()->setAutoRefreshDashboard(false);
    EXPECT_TRUE(m_health.model()->consumers().isEmpty());
    EXPECT_EQ(m_health.sampler().calls(), calls);
}

TEST_F(MenuBarPanelPresenterTest, PublishedChangesReachThePanelTexts)
{
    QSignalSpy changes(&m_presenter, &MenuBarPanelPresenter::presentationChanged);
    EXPECT_EQ(m_presenter.monitorStatusTitle(), u"实时监测中 · 自动（自适应），当前间隔 5 秒"_qs);
    m_health.settings()->setAutoRefreshDashboard(false);
    EXPECT_FALSE(m_presenter.autoRefresh());
    EXPECT_EQ(m_presenter.monitorStatusTitle(), u"自动刷新已暂停"_qs);

    SystemHealthSample sample;
    sample.cpuLoad = 0.42;
    sample.externalDriveCount = 2;
    // Counted after the refresh setting was changed, so signals from that change cannot pass for
    // the one the sample must cause.
    const qsizetype before = changes.size();
    ASSERT_TRUE(m_health.publish(sample));
    EXPECT_GT(changes.size(), before);
    EXPECT_EQ(m_presenter.processorLoadText(), u"42%"_qs);
    EXPECT_EQ(m_presenter.externalDriveDetail(), u"已连接 2 个设备"_qs);
    // The presenter is not shown in this test, so no pass of its own adds to the trend and the one
    // published sample gives one point.
    EXPECT_EQ(m_presenter.processorTrend().size(), 1);
}
