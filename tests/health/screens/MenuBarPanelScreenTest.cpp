/*
 * Draws the real menu bar panel in a QML window and checks what it shows, where its parts lie and
 * what its buttons ask for. A test puts samples into the health model through the harness, the
 * panel's bindings carry them to its items, and the test finds those items by object name to read
 * their properties or geometry. Showing the panel also registers it with the model and starts a
 * sampling pass of its own, so tests that publish to a shown panel first wait for that pass to
 * end. Animations are waited out before a picture is saved, and most geometry is measured after
 * that.
 */
#include "AccessibilityPreferences.h"
#include "AppNavigationState.h"
#include "HealthScreenTestSupport.h"
#include "MenuBarPanelPresenter.h"
#include "MenuBarPanelTexts.h"
#include "MenuPanelHealthHarness.h"
#include "QmlTestHarness.h"
#include "SettledPicture.h"
#include "TestPictures.h"
#include "WidgetScreenSupport.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

SystemHealthSample menuScreenSample()
{
    return healthScreenSample();
}

// Notes the section asked for at the moment the panel requests the main window.
class MenuPanelRequestProbe : public QObject
{
    Q_OBJECT

public:
    // The parent owns the probe, while the navigation state and the list are borrowed and must be
    // valid whenever the signal fires.
    MenuPanelRequestProbe(QObject *parent, AppNavigationState *navigation, QStringList *sections)
        : QObject(parent), m_navigation(navigation), m_sections(sections)
    {
    }

public Q_SLOTS:
    // Probe and panel live on the same thread, so the slot runs inside the signal's emission. It
    // therefore reads the section as it stood at that moment, and a section set only afterwards
    // would not be recorded.
    void record() { m_sections->append(m_navigation->requestedSectionId()); }

private:
    AppNavigationState *m_navigation;
    QStringList *m_sections;
};

class MenuBarPanelScreenTest : public ::testing::Test
{
protected:
    // The preferences are one instance shared by the whole process, so a value left switched on
    // would carry over into the tests that run next.
    ~MenuBarPanelScreenTest() override
    {
        AccessibilityPreferences::instance()->setReduceMotion(false);
        AccessibilityPreferences::instance()->setReduceTransparency(false);
    }

    // Shows the panel over the model as it is now and lets the opening sweep end.
    QObject *showPanel()
    {
        // Creating the panel with shown already true makes it register with the model right away.
        // Anything that must hold for the first pass or the opening animation, such as a held
        // sampler or reduced motion, has to be set before this call.
        m_panel = m_qml.create("import Mirelune.Health\nMenuBarPanelView {}\n",
                               {{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(m_health.model())},
                                {QStringLiteral("settings"), QVariant::fromValue(m_health.settings())},
                                {QStringLiteral("navigation"), QVariant::fromValue(&m_navigation)},
                                {QStringLiteral("shown"), true}},
                               QSize(452, 760));
        EXPECT_NE(m_panel, nullptr);
        if (m_panel) {
            // A missing band keeps the condition false, so the wait fails after five seconds
            // instead of dereferencing null.
            QQuickItem *band = item("openingBand");
            EXPECT_TRUE(QTest::qWaitFor([&] { return band && band->opacity() == 0; }, 5000));
        }
        // The checks above do not stop the test, so null can be returned; callers wrap the call in
        // ASSERT_TRUE before they look up items.
        return m_panel;
    }

    QQuickItem *item(const char *objectName) const
    {
        return QmlTestHarness::findItem(m_panel, QString::fromLatin1(objectName));
    }
    QString text(const char *objectName) const
    {
        QQuickItem *found = item(objectName);
        // A missing item reads as an empty string, so a comparison with the expected text fails
        // without a crash.
        return found ? found->property("text").toString() : QString();
    }
    QQuickItem *card(const char *objectName) const { return item(objectName); }

    // Both sparklines, every drawn point with the glow's reach around it, lie inside the line's item and
    // inside their cards' borders.
    void expectSparklinesInsideTheirCards(const char *series) const
    {
        for (const auto &[cardName, lineName] : {std::pair{"processorCard", "processorSparkline"},
                                                std::pair{"networkCard", "networkSparkline"}}) {
            QQuickItem *holder = card(cardName);
            QQuickItem *sparkline = item(lineName);
            // A failed ASSERT leaves only this helper; the calling test carries on with its next
            // statement.
            ASSERT_TRUE(holder && sparkline) << lineName;
            // Mapped into the card's coordinates, so the line's area can be compared with the
            // card's own rectangle less a margin of 12 on each side.
            const QRectF lineArea = sparkline->mapRectToItem(holder, sparkline->boundingRect());
            EXPECT_TRUE(holder->boundingRect().adjusted(12, 12, -12, -12).contains(lineArea))
                << series << " " << lineName;
            const double reach = sparkline->property("glowReach").toDouble();
            const QVariantList points = sparkline->property("points").toList();
            // With no points the loop below would check nothing and the test would pass, so an
            // empty series counts as a failure.
            ASSERT_FALSE(points.isEmpty()) << series << " " << lineName;
            QQuickItem *drawnIn = QmlTestHarness::findItem(sparkline, QStringLiteral("sparklineArea"));
            ASSERT_NE(drawnIn, nullptr);
            for (const QVariant &point : points) {
                // The points are given in the coordinates of the inner sparklineArea item and must
                // be mapped to the sparkline before the two are compared.
                const QPointF at = sparkline->mapFromItem(drawnIn, point.toPointF());
                // The glow is taken as a square around the point: with a reach of 3, a point at
                // (10, 5) covers x from 7 to 13 and y from 2 to 8.
                const QRectF drawn(at - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
                // The tiny margin absorbs floating-point rounding in the mapping, so a glow that
                // exactly touches the edge still counts as inside.
                EXPECT_TRUE(sparkline->boundingRect().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(drawn))
                    << series << " " << lineName << " at " << at.x() << "," << at.y();
                const QRectF inCard = sparkline->mapRectToItem(holder, drawn);
                EXPECT_TRUE(holder->boundingRect().adjusted(4, 4, -4, -4).contains(inCard))
                    << series << " " << lineName << " at " << inCard.bottom() << " of " << holder->height();
            }
        }
    }

    // Lets the sparklines finish drawing and the numbers finish rolling in, then saves a picture.
    void savePicture(const QString &name)
    {
        // The line counts as finished at a progress of exactly 1; a picture taken earlier would
        // show it partly drawn.
        for (const char *drawing : {"processorSparkline", "networkSparkline"}) {
            QQuickItem *line = item(drawing);
            EXPECT_TRUE(QTest::qWaitFor([&] { return line && line->property("drawProgress").toDouble() == 1; }, 5000));
        }
        for (const char *number : {"scoreValue", "processorLoad"}) {
            QQuickItem *text = item(number);
            EXPECT_TRUE(QTest::qWaitFor([&] { return text && text->opacity() == 1; }, 5000));
        }
        EXPECT_TRUE(SettledPicture::waitUntilSettled(m_qml.window())) << name.toStdString();
        const QImage image = m_qml.window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        // The grabbed image is measured in device pixels. At a ratio of 2 it is 904 by 1520, and
        // dividing brings it back to the window's 452 by 760.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(452, 760));
        EXPECT_TRUE(image.save(testPicturePath(name)));
        EXPECT_TRUE(m_qml.warnings().isEmpty()) << m_qml.warnings().join(u'\n').toStdString();
        WidgetScreenSupport::expectOnlyPlainText(m_panel);
    }

    // Members are destroyed in reverse order, so the QML harness goes before the model, settings
    // and navigation state that its panel was handed. Moving it up would let the panel outlive
    // them.
    MenuPanelHealthHarness m_health;
    AppNavigationState m_navigation;
    QmlTestHarness m_qml;
    QObject *m_panel = nullptr;
};

} // namespace

TEST_F(MenuBarPanelScreenTest, BeforeTheFirstSampleThePanelShowsItsEmptyForms)
{
    // Shown, the panel registers and the first sample is on its way; it is held off here.
    m_health.sampler().hold();
    ASSERT_TRUE(showPanel());
    auto *presenter = m_panel->property("presenter").value<MenuBarPanelPresenter *>();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(m_health.model()->consumers(), QList{presenter->consumer()});
    // One held call shows that the pass was started and is waiting, so the empty forms below are
    // those of a panel still without a sample.
    EXPECT_EQ(m_health.sampler().heldCount(), 1);

    EXPECT_EQ(text("processorLoad"), u"0%"_qs);
    EXPECT_EQ(card("batteryCard")->property("value").toString(), u"—"_qs);
    EXPECT_FALSE(QmlTestHarness::findItem(card("batteryCard"), QStringLiteral("metricBar"))->isVisible());
    EXPECT_EQ(card("memoryCard")->property("status").toString(), u"内存压力数据不可得"_qs);
    EXPECT_EQ(text("networkStatus"), u"未连接"_qs);
    EXPECT_EQ(text("networkInterface"), u"连接稳定 · —"_qs);
    EXPECT_EQ(text("externalDriveDetail"), u"尚未连接任何设备"_qs);
    savePicture(QStringLiteral("MenuBarPanelNoSample.png"));

    // The sampler is still holding the first pass here, so hiding must remove the consumer without
    // waiting for that pass to finish.
    m_panel->setProperty("shown", false);
    EXPECT_TRUE(m_health.model()->consumers().isEmpty());
}

TEST_F(MenuBarPanelScreenTest, EachMachineReadsInItsCards)
{
    SystemHealthSample laptop = menuScreenSample();
    laptop.battery = BatterySnapshot{0.64, false, 9000};
    laptop.externalDriveCount = 1;
    SystemHealthSample desktop = menuScreenSample();
    // The link kind is left out and takes its default. The battery is not set either, which is
    // what the text about a missing battery and the hidden bar depend on.
    desktop.network = {false, QStringLiteral("—"), 0, 0};
    SystemHealthSample lowSpace = menuScreenSample();
    // About 6 % of the 494 GB is free here, against about 43 % in the other rows, which is what
    // turns the suggestion to disk space. Memory pressure is raised too, yet the disk suggestion
    // is the one expected.
    lowSpace.volumeFreeBytes = 31'000'000'000;
    lowSpace.volumeName = QStringLiteral("数据盘");
    lowSpace.network.interfaceName = QStringLiteral("eth0");
    lowSpace.network.linkKind = NetworkLinkKind::wired;
    lowSpace.memoryPressure = MemoryPressureLevel::warning;

    const struct
    {
        const char *name;
        SystemHealthSample sample;
        const char16_t *battery;
        const char16_t *network;
        const char16_t *suggestion;
        const char16_t *networkTitle;
    } rows[] = {
        {"LaptopDischarging", laptop, u"约 2 小时 · 未充电", u"已连接", u"今天无需急着清理", u"网络 wlan0"},
        {"DesktopOffline", desktop, u"此电脑没有内置电池", u"未连接", u"今天无需急着清理", u"网络"},
        {"LowFreeSpace", lowSpace, u"此电脑没有内置电池", u"已连接", u"建议检查磁盘空间", u"网络 eth0"},
    };
    ASSERT_TRUE(showPanel());
    // The registration's own first pass ends before the rows are published.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_health.sampler().calls() == 1 && !m_health.model()->isSampling(); },
                                10000));
    // The rows share one panel, so each also checks that the previous machine's values are gone:
    // the desktop, for example, must hide the battery bar the laptop showed.
    for (const auto &row : rows) {
        ASSERT_TRUE(m_health.publish(row.sample)) << row.name;
        EXPECT_EQ(card("batteryCard")->property("detail").toString(), QString::fromUtf16(row.battery)) << row.name;
        EXPECT_EQ(QmlTestHarness::findItem(card("batteryCard"), QStringLiteral("metricBar"))->isVisible(),
                  row.sample.battery.has_value())
            << row.name;
        EXPECT_EQ(text("networkStatus"), QString::fromUtf16(row.network)) << row.name;
        EXPECT_EQ(text("networkTitle"), QString::fromUtf16(row.networkTitle)) << row.name;
        // The expected name comes from the function in MenuBarPanelTexts, so this checks that the
        // panel passes the sample through to it, not which symbol belongs to which link.
        EXPECT_EQ(item("networkSymbol")->property("name").toString(),
                  MenuBarPanelTexts::networkSymbol(row.sample))
            << row.name;
        EXPECT_EQ(card("diskCard")->property("title").toString(), row.sample.volumeName) << row.name;
        EXPECT_EQ(text("suggestionTitle"), QString::fromUtf16(row.suggestion)) << row.name;
        EXPECT_EQ(text("processorLoad"), u"23%"_qs) << row.name;
        savePicture(u"MenuBarPanel"_qs + QString::fromLatin1(row.name) + u".png"_qs);
    }
}

TEST_F(MenuBarPanelScreenTest, ReducedMotionAndTransparencyDrawAtOnceOnSolidSurfaces)
{
    // Both preferences are set before the panel exists, so its opening and first drawing already
    // run under them.
    AccessibilityPreferences::instance()->setReduceMotion(true);
    AccessibilityPreferences::instance()->setReduceTransparency(true);
    // Published before the panel is shown, so the sparkline has data from the moment it is
    // created.
    ASSERT_TRUE(m_health.publish(menuScreenSample()));
    ASSERT_TRUE(showPanel());
    QQuickItem *sparkline = item("processorSparkline");
    ASSERT_NE(sparkline, nullptr);
    // Read without waiting for the line to draw, since with reduced motion it has to be complete
    // already.
    EXPECT_EQ(sparkline->property("drawProgress").toDouble(), 1.0);
    QQuickItem *fill = item("menuGlassFill");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->property("color").value<QColor>(), QColor::fromRgbF(0.10f, 0.07f, 0.18f, 0.97f));
    EXPECT_NEAR(item("menuGlassWash")->opacity(), 0.30, 1e-9);
    savePicture(QStringLiteral("MenuBarPanelReducedMotionAndTransparency.png"));
}

TEST_F(MenuBarPanelScreenTest, EveryButtonAsksForItsSectionBeforeTheMainWindow)
{
    ASSERT_TRUE(showPanel());
    // The section each request for the main window found already asked for.
    QStringList sectionsAtRequest;
    // The signal is declared in QML and the panel is known here only as a QObject, so the
    // connection has to go by name. The probe is a child of the panel and is deleted with it.
    QObject::connect(m_panel, SIGNAL(mainWindowRequested()), new MenuPanelRequestProbe(m_panel, &m_navigation,
                                                                                        &sectionsAtRequest),
                     SLOT(record()));
    const struct { const char *button; const char16_t *section; const char16_t *page; } rows[] = {
        {"viewDevicesButton", u"overview", u"spaceAnalysis"},
        {"viewCleanableItemsButton", u"cleanup", u"cleanableItems"},
        {"openFullAppButton", u"overview", u"spaceAnalysis"},
    };
    for (const auto &row : rows) {
        // No row expects the settings section, so a button that asks for nothing is noticed.
        // Resetting the page also undoes the second row's cleanableItems, so the third row does
        // not inherit it.
        m_navigation.request(QStringLiteral("settings"));
        m_navigation.setSpaceCleanupPageId(QStringLiteral("spaceAnalysis"));
        QQuickItem *button = item(row.button);
        ASSERT_NE(button, nullptr) << row.button;
        // Emits the button's signal directly, so the result does not depend on where the button
        // lies or whether a click would reach it.
        QMetaObject::invokeMethod(button, "clicked");
        // On an empty list the index is -1, for which value() returns an empty string, so a
        // request that did not arrive fails the comparison without reading out of range.
        EXPECT_EQ(sectionsAtRequest.value(sectionsAtRequest.size() - 1), QString::fromUtf16(row.section)) << row.button;
        EXPECT_EQ(m_navigation.spaceCleanupPageId(), QString::fromUtf16(row.page)) << row.button;
    }
    // Three entries for three buttons: none asked for the main window twice, and none left an
    // earlier row's entry to be read as its own.
    EXPECT_EQ(sectionsAtRequest.size(), 3);
    // Moves away from overview again, so finding it at the end proves that the shortcut set it and
    // not the last button.
    m_navigation.request(QStringLiteral("settings"));
    // A key shortcut is delivered to the active window, so the window asks for focus before Ctrl+O
    // is sent.
    m_qml.window()->requestActivate();
    QTest::keyClick(m_qml.window(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(sectionsAtRequest.size(), 4);
    EXPECT_EQ(m_navigation.requestedSectionId(), u"overview"_qs);
}

TEST_F(MenuBarPanelScreenTest, BarsAndLinesStayInsideTheirCardsAtEveryValue)
{
    const struct
    {
        const char *name;
        double share;
    } rows[] = {{"Empty", 0}, {"Half", 0.5}, {"Full", 1}};
    ASSERT_TRUE(showPanel());
    // The registration's own pass has to be over, so that its sample does not arrive among the
    // rows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_health.sampler().calls() == 1 && !m_health.model()->isSampling(); }, 10000));
    for (const auto &row : rows) {
        SystemHealthSample sample = menuScreenSample();
        // The share means free space for the disk but used space for memory. At 0.5 that is 247 of
        // 494 GB free and 8 of 16 GB in use; at 0 the disk is completely full while memory is
        // empty.
        sample.volumeFreeBytes = qint64(double(sample.volumeTotalBytes) * row.share);
        sample.memoryUsedBytes = quint64(double(sample.physicalMemoryBytes) * row.share);
        // The battery is set in each row because its bar is hidden without one, and the bar is
        // measured below.
        sample.battery = BatterySnapshot{row.share, false, 9000};
        sample.memoryPressure = MemoryPressureLevel::warning; // the longest status
        sample.network.downloadBytesPerSecond = 1'000'000'000 * row.share;
        // Three samples, so the line has a rise that reaches the top of its area at 100 %.
        for (int publishing = 0; publishing < 3; ++publishing)
            ASSERT_TRUE(m_health.publish(sample)) << row.name;
        // Saving comes before measuring because it waits until the window has settled; bars still
        // sliding would give positions from the middle of the animation.
        savePicture(u"MenuBarPanelCards"_qs + QString::fromLatin1(row.name) + u".png"_qs);

        for (const char *name : {"diskCard", "memoryCard", "batteryCard"}) {
            QQuickItem *metric = card(name);
            ASSERT_NE(metric, nullptr) << name;
            const QRectF content = metric->boundingRect().adjusted(12, 12, -12, -12);
            for (const char *part : {"metricValue", "metricDetail", "metricBar"}) {
                QQuickItem *inside = QmlTestHarness::findItem(metric, QString::fromLatin1(part));
                ASSERT_NE(inside, nullptr) << name << part;
                const QRectF placed = inside->mapRectToItem(metric, inside->boundingRect());
                EXPECT_TRUE(content.contains(placed)) << row.name << " " << name << " " << part << " at "
                                                      << placed.y() << "+" << placed.height();
            }
            // The bar's glow, 2.5 points around the fill, stays clear of the card's edge.
            QQuickItem *bar = QmlTestHarness::findItem(metric, QStringLiteral("metricBar"));
            // childrenRect includes children that reach beyond the bar's own rectangle, as the
            // glow does; boundingRect would leave that overhang out.
            const QRectF glow = bar->mapRectToItem(metric, bar->childrenRect());
            // The margin is 8 rather than 12 to leave room for the glow: a fill that touches the
            // content edge at 12 glows out to 9.5, which still passes.
            EXPECT_TRUE(metric->boundingRect().adjusted(8, 8, -8, -8).contains(glow))
                << row.name << " " << name;
        }

        expectSparklinesInsideTheirCards(row.name);
    }
}

// With a load that swings across the whole range within the minute, and with a series of one value,
// every point of both sparklines, with the glow around it, lies inside its card.
TEST_F(MenuBarPanelScreenTest, SparklinesStayInsideTheirCardsWhateverTheSeries)
{
    ASSERT_TRUE(showPanel());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_health.sampler().calls() == 1 && !m_health.model()->isSampling(); }, 10000));
    SystemHealthSample sample = menuScreenSample();
    sample.cpuLoad = 0.94;
    sample.network.downloadBytesPerSecond = 1'000'000'000;
    ASSERT_TRUE(m_health.publish(sample));
    expectSparklinesInsideTheirCards("one value");

    // Even passes publish zero and odd ones the peak, so neighbouring points lie as far apart as
    // possible, and the twelfth sample ends the series at the peak.
    for (int publishing = 0; publishing < 12; ++publishing) {
        sample.cpuLoad = publishing % 2 == 0 ? 0 : 0.94;
        sample.network.downloadBytesPerSecond = publishing % 2 == 0 ? 0 : 1'000'000'000;
        ASSERT_TRUE(m_health.publish(sample));
    }
    savePicture(u"MenuBarPanelSwingingLoad.png"_qs);
    expectSparklinesInsideTheirCards("swinging");
}

#include "MenuBarPanelScreenTest.moc"
