#include "InjectedApplicationActivation.h"
#include "InjectedSystemSettingsOpener.h"
#include "MireluneApp.h"
#include "PrivateSessionBus.h"
#include "QmlTestHarness.h"
#include "RootViewState.h"
#include "SystemHealthDashboardViewModel.h"
#include "TemporaryHome.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The application over a temporary home and a session bus of the test's own, its main window closed
// at first; the panel is opened and closed as the tray item does it.
class MenuBarPanelAppTest : public ::testing::Test
{
protected:
    MenuBarPanelAppTest() : m_home(m_bus.address())
    {
        m_services.sessionBus = [this] { return m_bus.connect(QStringLiteral("menu-panel-app-session")); };
        const QString noSystemBus = QStringLiteral("unix:path=%1/no-system-bus").arg(m_home.path());
        m_services.systemBus = [noSystemBus] {
            return QDBusConnection::connectToBus(noSystemBus, QStringLiteral("menu-panel-app-no-system-bus"));
        };
        m_services.activation = std::make_shared<InjectedApplicationActivation>();
        m_services.settingsOpener = std::make_shared<InjectedSystemSettingsOpener>();
    }
    ~MenuBarPanelAppTest() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("menu-panel-app-no-system-bus"));
    }

    // Opens the panel (the tray item's toggle) and waits until it shows.
    static QQuickWindow *openPanel(MireluneApp &app)
    {
        app.openWindow(QStringLiteral("menuBarPanel"));
        QQuickWindow *panel = app.menuBarPanel();
        EXPECT_NE(panel, nullptr);
        if (panel) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(panel, 10000));
        }
        return panel;
    }

    static QQuickItem *panelItem(QQuickWindow *panel, const char *objectName)
    {
        return QmlTestHarness::findItem(panel->contentItem(), QString::fromLatin1(objectName));
    }

    static void press(QQuickWindow *panel, const char *button)
    {
        QQuickItem *found = panelItem(panel, button);
        ASSERT_NE(found, nullptr) << button;
        QMetaObject::invokeMethod(found, "clicked");
    }

    // The tray panel carries the application's name too; it is not a main window.
    static int visibleMainWindows()
    {
        int count = 0;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            count += window->isVisible() && window->title() == u"Mire Lune"_qs &&
                             window->objectName() != u"menuBarPanelWindow"
                         ? 1
                         : 0;
        return count;
    }

    PrivateSessionBus m_bus;
    TemporaryHome m_home;
    MireluneApp::PlatformServices m_services;
};

} // namespace

TEST_F(MenuBarPanelAppTest, PanelSamplesWhileOpenAndLeadsIntoTheMainWindow)
{
    ASSERT_TRUE(m_bus.isRunning());
    MireluneApp app(m_services);
    SystemHealthDashboardViewModel *model = app.healthDashboard();

    // The main window closed: opening the panel registers it alone, and samples arrive.
    QQuickWindow *panel = openPanel(app);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(app.mainWindow(), nullptr);
    ASSERT_EQ(model->consumers().size(), 1);
    const SystemHealthSamplingConsumer consumer = model->consumers().front();
    EXPECT_EQ(consumer.kind, SystemHealthSamplingConsumer::Kind::menuBar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->sample().has_value(); }, 20000));

    // Closing it removes that consumer and lowers the sweep for the next opening.
    panel->close();
    QObject *view = panelItem(panel, "menuBarPanelView");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->consumers().isEmpty(); }, 5000));
    EXPECT_FALSE(view->property("isPresented").toBool());

    // "查看可清理项目" opens a main window on the cleanup section's cleanable-items page.
    app.navigation()->setSpaceCleanupPage(SpaceCleanupPage::spaceAnalysis);
    panel = openPanel(app);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->property("isPresented").toBool(); }, 5000));
    press(panel, "viewCleanableItemsButton");
    QQuickWindow *main = app.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main, 20000));
    EXPECT_EQ(app.navigation()->requestedSection(), AppSection::cleanup);
    EXPECT_EQ(app.navigation()->spaceCleanupPage(), SpaceCleanupPage::cleanableItems);
    auto *rootState = main->findChild<RootViewState *>();
    ASSERT_NE(rootState, nullptr);
    EXPECT_EQ(rootState->property("selection").toString(), u"cleanup"_qs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 5000));

    // With the main window open, "查看设备 ›" and Ctrl+O bring that window forward; none other opens.
    for (const char *way : {"viewDevicesButton", "Ctrl+O"}) {
        app.navigation()->request(AppSection::settings);
        panel = openPanel(app);
        // Opening again registers again (the same consumer) and replays the sweep.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->consumers() == QList{consumer}; }, 5000)) << way;
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->property("isPresented").toBool(); }, 5000)) << way;
        if (QByteArrayView(way) == "Ctrl+O") {
            panel->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel, 5000));
            QTest::keyClick(panel, Qt::Key_O, Qt::ControlModifier);
        } else {
            press(panel, way);
        }
        EXPECT_EQ(app.navigation()->requestedSection(), AppSection::overview) << way;
        EXPECT_EQ(app.mainWindow(), main) << way;
        EXPECT_TRUE(QTest::qWaitFor([&] { return rootState->property("selection").toString() == u"overview"_qs; },
                                    5000))
            << way;
        EXPECT_EQ(visibleMainWindows(), 1) << way;
        // Handing the focus to the main window closed the panel, and with it its registration; the
        // overview's dashboard page is the one consumer left.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 5000)) << way;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<SystemHealthSamplingConsumer> consumers = model->consumers();
                return consumers.size() == 1 &&
                       consumers.front().kind == SystemHealthSamplingConsumer::Kind::dashboard;
            },
            5000))
            << way;
        EXPECT_FALSE(view->property("isPresented").toBool()) << way;
    }
}
