#include "ApplicationWindowFixture.h"

#include "AppEnvironment.h"
#include "AppNavigationState.h"
#include "AppSettings.h"
#include "FileKeyValueStore.h"
#include "InjectedHealthIndicatorReader.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthTrends.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The overview of the real window over a temporary home whose defaults have automatic refresh off,
// so that every pass of the health model comes from the page's registration or its button.
class DashboardEndToEndTest : public ApplicationWindowFixture
{
protected:
    void SetUp() override
    {
        FileKeyValueStore().set(AppSettings::autoRefreshDashboardKey, false);
        ApplicationWindowFixture::SetUp();
    }

    SystemHealthDashboardViewModel *model() const { return m_app->healthDashboard(); }

    // The processor points of the trend document on disk; -1 while it cannot be read.
    qsizetype storedProcessorPoints() const
    {
        QFile file(m_home.locations().mireluneDataDirectory() + u"/system-health/trends.json"_qs);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const std::optional<SystemHealthTrends> trends = SystemHealthTrends::fromJson(file.readAll());
        return trends ? trends->cpu.size() : -1;
    }

    bool waitForStoredProcessorPoints(qsizetype count) const
    {
        return QTest::qWaitFor([&] { return storedProcessorPoints() == count && !model()->isSampling(); },
                               20000);
    }

    // The one consumer the model counts, which must be a dashboard page.
    std::optional<SystemHealthSamplingConsumer> onlyPage() const
    {
        const QList<SystemHealthSamplingConsumer> consumers = model()->consumers();
        if (consumers.size() != 1 || consumers.front().kind != SystemHealthSamplingConsumer::Kind::dashboard)
            return std::nullopt;
        return consumers.front();
    }
};

// Watches when the overview's page comes, against the main window's first frame.
class OverviewAfterFirstFrameTest : public DashboardEndToEndTest
{
protected:
    void beforeStart() override
    {
        AppEnvironment *environment = m_app->environment();
        m_shownBeforeStart = environment->firstFrameShown();
        QObject::connect(environment, &AppEnvironment::firstFrameShownChanged, environment, [this] {
            m_pageAtFirstFrame = item("dashboardView") != nullptr;
            m_framesSignalled += 1;
        });
    }

    bool m_shownBeforeStart = true;
    std::optional<bool> m_pageAtFirstFrame;
    int m_framesSignalled = 0;
};

// The application over readings handed in through its platform services instead of this machine's.
class InjectedReadingsDashboardTest : public DashboardEndToEndTest
{
protected:
    MireluneApp::PlatformServices platformServices() override
    {
        HealthIndicatorReadings readings;
        readings.homeVolume = VolumeCapacity{.freeBytes = 32'000'000'000, .totalBytes = 128'000'000'000};
        readings.homeVolumeName = u"数据盘"_qs;
        readings.lowPowerMode = true;
        MireluneApp::PlatformServices services;
        services.healthIndicators = std::make_shared<InjectedHealthIndicatorReader>(readings);
        return services;
    }
};

} // namespace

TEST_F(OverviewAfterFirstFrameTest, TheOverviewPageLoadsOnceTheFirstFrameIsShown)
{
    EXPECT_FALSE(m_shownBeforeStart);
    ASSERT_TRUE(waitForItem("dashboardView"));
    EXPECT_TRUE(m_app->environment()->firstFrameShown());
    // The first frame went out with the detail area still empty; the page came after it.
    EXPECT_EQ(m_pageAtFirstFrame, std::optional<bool>(false));
    EXPECT_EQ(m_framesSignalled, 1);
}

TEST_F(DashboardEndToEndTest, OverviewShowsTheDashboardThatSamplesRefreshesAndRegistersAgain)
{
    ASSERT_FALSE(m_app->settings()->autoRefreshDashboard());
    ASSERT_TRUE(waitForItem("dashboardView"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->sample().has_value(); }, 20000));
    const std::optional<SystemHealthSamplingConsumer> page = onlyPage();
    ASSERT_TRUE(page.has_value());

    // After the first pass the status line carries the time, and the four cards stand.
    const QString time = model()->sample()->capturedAt.toLocalTime().time().toString(u"HH:mm:ss"_qs);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return item("statusLine")->property("text").toString() == u"关键指标来自本机 · 更新于 "_qs + time;
        },
        10000))
        << item("statusLine")->property("text").toString().toStdString();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return item("evidenceSection")->property("count").toInt() == 4; }, 10000));
    ASSERT_TRUE(waitForStoredProcessorPoints(1));
    savePicture(u"dashboard-overview.png"_qs);

    // "立即刷新" takes exactly one more pass.
    QQuickItem *refresh = item("refreshButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return refresh->isEnabled(); }, 10000));
    click(refresh);
    ASSERT_TRUE(waitForStoredProcessorPoints(2));
    EXPECT_EQ(model()->trends().cpu.size(), 2);

    // Leaving the overview and coming back: the old page leaves, a new one counts in its place.
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->consumers().isEmpty(); }, 10000));
    m_app->navigation()->request(AppSection::overview);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onlyPage().has_value(); }, 20000));
    const SystemHealthSamplingConsumer again = *onlyPage();
    EXPECT_NE(again.id, page->id);
    // The configuration of the model had been forgotten with its last consumer: a new first pass.
    ASSERT_TRUE(waitForStoredProcessorPoints(3));

    // Five minutes chosen while the page is shown: the same page registers again with 300 s.
    m_app->settings()->setDashboardRefreshPreference(DashboardRefreshPreference::fiveMinutes);
    ASSERT_TRUE(waitForStoredProcessorPoints(4));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model()->refreshInterval() == 300; }, 10000));
    EXPECT_EQ(onlyPage(), std::optional{again});
    EXPECT_TRUE(item("cadenceLine")->property("text").toString().contains(u"（当前间隔 5 分钟）"_qs))
        << item("cadenceLine")->property("text").toString().toStdString();
}

// The overview's figures and its Low Power answer come from the readings the services hand in.
TEST_F(InjectedReadingsDashboardTest, TheOverviewShowsTheHandedInReadingsAndTheirLowPowerAnswer)
{
    ASSERT_TRUE(waitForItem("dashboardView"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->sample().has_value() && !model()->isSampling(); }, 20000));
    EXPECT_EQ(model()->sample()->volumeFreeBytes, 32'000'000'000);
    EXPECT_EQ(model()->sample()->volumeTotalBytes, 128'000'000'000);
    EXPECT_EQ(model()->sample()->volumeName, u"数据盘"_qs);
    EXPECT_TRUE(model()->sample()->lowPowerModeEnabled);
    EXPECT_EQ(model()->refreshReason(), u"低电量模式，采样间隔放宽"_qs);
}
