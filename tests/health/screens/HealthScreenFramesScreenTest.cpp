#include "AccessibilityPreferences.h"
#include "AppNavigationState.h"
#include "FrameCounter.h"
#include "HealthScreenTestSupport.h"
#include "MenuPanelHealthHarness.h"
#include "QmlTestHarness.h"

#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dashboard page and the menu-bar panel draw a frame only when something on them changes: between
// sampling passes nothing, for a pass at most two frames (the refresh button waits, then everything the
// pass found lands with the button's return), and animations only while they move.
class HealthScreenFramesTest : public ::testing::Test
{
protected:
    ~HealthScreenFramesTest() override { AccessibilityPreferences::instance()->setReduceMotion(false); }

    bool show(const char *screen)
    {
        const bool panel = qstrcmp(screen, "panel") == 0;
        QVariantMap properties{{u"viewModel"_qs, QVariant::fromValue<QObject *>(m_health.model())},
                               {u"settings"_qs, QVariant::fromValue(m_health.settings())}};
        if (panel) {
            properties.insert(u"navigation"_qs, QVariant::fromValue(&m_navigation));
            properties.insert(u"shown"_qs, true);
        }
        const QByteArray source = panel ? "import Mirelune.Health\nMenuBarPanelView {}\n"
                                        : "import Mirelune.Health\nDashboardView {}\n";
        m_screen = m_qml.create(source, properties, panel ? QSize(452, 760) : QSize(1180, 900));
        if (!m_screen)
            return false;
        m_frames.emplace(m_qml.window());
        // The pass the registration takes at once, then the opening animations.
        return QTest::qWaitFor([&] { return m_health.model()->sample() && !m_health.model()->isSampling(); },
                               10000) &&
               m_frames->waitUntilStill();
    }

    MenuPanelHealthHarness m_health;
    AppNavigationState m_navigation;
    QmlTestHarness m_qml;
    QObject *m_screen = nullptr;
    std::optional<FrameCounter> m_frames;
};

} // namespace

TEST_F(HealthScreenFramesTest, BetweenPassesNothingIsDrawnAndAPassCostsAtMostTwoFrames)
{
    const struct
    {
        const char *screen;
        bool reduceMotion;
        int framesPerPass; // at most
    } rows[] = {
        {"dashboard", false, 2},
        {"dashboard", true, 2},
        {"panel", true, 2},
        // The changed numbers roll in over six whole pixels and the bars slide; both stop when done.
        {"panel", false, 8},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.screen) + (row.reduceMotion ? ", Reduce Motion" : ""));
        AccessibilityPreferences::instance()->setReduceMotion(row.reduceMotion);
        ASSERT_TRUE(show(row.screen));
        EXPECT_EQ(m_frames->framesDuring(1500), 0);

        SystemHealthSample sample = healthScreenSample();
        sample.cpuLoad = 0.61;
        sample.volumeFreeBytes = 120'000'000'000;
        sample.network.downloadBytesPerSecond = 2'400'000;
        const int before = m_frames->frames();
        ASSERT_TRUE(m_health.publish(sample));
        // Whatever moved has stopped again within a second.
        EXPECT_TRUE(m_frames->waitUntilStill(600, 1600));
        EXPECT_LE(m_frames->frames() - before, row.framesPerPass);
        EXPECT_GE(m_frames->frames() - before, 1);
        EXPECT_EQ(m_frames->framesDuring(1500), 0);
        EXPECT_TRUE(m_qml.warnings().isEmpty()) << m_qml.warnings().join(u'\n').toStdString();
        m_frames.reset();
    }
}
