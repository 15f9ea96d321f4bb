#include "ScreenReaderWindowFixture.h"

#include "AppNavigationState.h"
#include "QmlTestHarness.h"
#include "SystemHealthDashboardViewModel.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tray panel over the real application with its main window open, read as a screen reader reads
// it and walked with the keyboard.
class TrayPanelAccessibilityEndToEndTest : public ScreenReaderWindowFixture
{
protected:
    // Opens the panel as the tray item does, and gives it the keyboard.
    QQuickWindow *openPanel()
    {
        m_app->openWindow(QStringLiteral("menuBarPanel"));
        QQuickWindow *panel = m_app->menuBarPanel();
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel, 10000));
        panel->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(panel, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return panelItem("menuBarPanelView")->property("isPresented").toBool(); }));
        return panel;
    }
    QQuickItem *panelItem(const char *name) const
    {
        return QmlTestHarness::findItem(m_app->menuBarPanel()->contentItem(), QString::fromLatin1(name));
    }
    bool panelRegistered() const
    {
        const QList<SystemHealthSamplingConsumer> consumers = m_app->healthDashboard()->consumers();
        return std::any_of(consumers.cbegin(), consumers.cend(), [](const SystemHealthSamplingConsumer &consumer) {
            return consumer.kind == SystemHealthSamplingConsumer::Kind::menuBar;
        });
    }
    QString focusedName() const
    {
        QQuickItem *focused = m_app->menuBarPanel()->activeFocusItem();
        return focused ? focused->objectName() : QStringLiteral("(nothing)");
    }
};

TEST_F(TrayPanelAccessibilityEndToEndTest, ThePanelReadsAsTheApplicationWithEveryTextAndItsThreeButtons)
{
    QQuickWindow *panel = openPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->healthDashboard()->sample().has_value(); }, 20000));
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(panel);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Mire Lune");

    const QStringList problems = AccessibleTree::problems(panel->contentItem());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const QList<AccessibleNode> nodes = AccessibleTree::collect(panel->contentItem());
    for (const QString &button : {u"查看设备 ›"_qs, u"查看可清理项目"_qs, u"打开完整应用  Ctrl+O"_qs})
        EXPECT_TRUE(AccessibleTree::find(nodes, button, QAccessible::PushButton)) << button.toStdString();
    EXPECT_TRUE(AccessibleTree::find(nodes, panelItem("panelHeadline")->property("text").toString(),
                                     QAccessible::Heading));
    const QStringList missing = missingFromTree(panel, readableTexts(panel->contentItem()));
    EXPECT_TRUE(missing.isEmpty()) << "not in the tree:\n" << missing.join(u'\n').toStdString();
    savePicture(panel, QStringLiteral("tray-accessibility-1-panel.png"));
}

TEST_F(TrayPanelAccessibilityEndToEndTest, TabWalksTheThreeButtonsEscapeClosesAndReturnLeadsIntoTheMainWindow)
{
    QQuickWindow *panel = openPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelRegistered(); }, 5000));

    // The panel opens with the keyboard on its first button; Tab goes round the three.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName() == u"viewDevicesButton"; }))
        << focusedName().toStdString();
    QStringList stops;
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(panel, Qt::Key_Tab);
        stops.append(focusedName());
        QQuickItem *ring = QmlTestHarness::findItem(panel->activeFocusItem(), QStringLiteral("focusRing"));
        EXPECT_TRUE(ring && ring->isVisible()) << "no ring on " << stops.last().toStdString();
    }
    EXPECT_EQ(stops.join(u", ").toStdString(),
              "viewCleanableItemsButton, openFullAppButton, viewDevicesButton");

    // Escape closes the panel, and with it its registration.
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panelRegistered(); }, 5000));

    // Opened again, Return on "查看可清理项目" shows the cleanup section in the main window.
    m_app->navigation()->request(AppSection::settings);
    panel = openPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == u"viewDevicesButton"; }));
    QTest::keyClick(panel, Qt::Key_Tab);
    ASSERT_EQ(focusedName().toStdString(), "viewCleanableItemsButton");
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_EQ(m_app->navigation()->requestedSection(), AppSection::cleanup);
    EXPECT_TRUE(waitForItem("cleanupView"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 5000));
}

} // namespace

namespace {

QQuickWindow *shownTrayMenu()
{
    for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
        if (candidate->objectName() == u"trayMenuWindow" && candidate->isVisible())
            return qobject_cast<QQuickWindow *>(candidate);
    }
    return nullptr;
}

} // namespace

// The tray's own menu (for a tray host that draws none) is a window of the application, so it is in
// the tree: a menu named by the application with its three items. It opens on its first item, the
// arrows move round it, Return opens what is chosen and closes it, Escape closes it.
TEST_F(TrayPanelAccessibilityEndToEndTest, TheTraysOwnMenuReadsAsAMenuOfThreeItemsAndOpensWhatIsChosen)
{
    m_app->openWindow(QStringLiteral("trayMenu"));
    QQuickWindow *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = shownTrayMenu()) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu));

    // The application's accessible lists the menu's window, and the window holds the menu.
    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_TRUE(application);
    bool listed = false;
    for (int child = 0; child < application->childCount(); ++child)
        listed = listed || application->child(child)->object() == menu;
    EXPECT_TRUE(listed);
    const QList<AccessibleNode> nodes = AccessibleTree::collect(menu->contentItem());
    EXPECT_NE(AccessibleTree::find(nodes, QStringLiteral("Mire Lune"), QAccessible::PopupMenu), nullptr);
    QStringList items;
    for (const AccessibleNode &node : nodes) {
        if (node.role == QAccessible::MenuItem)
            items.append(node.name);
    }
    EXPECT_EQ(items, (QStringList{u"关于 Mire Lune"_qs, u"设置…"_qs, u"退出 Mire Lune"_qs}));
    const QStringList problems = AccessibleTree::problems(menu->contentItem());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const auto focusedItem = [&] {
        QQuickItem *focused = menu->activeFocusItem();
        return focused ? focused->objectName().toStdString() : std::string("(nothing)");
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusedItem() == "trayMenuItem_about"; })) << focusedItem();
    QTest::keyClick(menu, Qt::Key_Up);
    EXPECT_EQ(focusedItem(), "trayMenuItem_quit");
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(focusedItem(), "trayMenuItem_settings");
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_app->settingsWindow() && m_app->settingsWindow()->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTrayMenu() == nullptr; }));

    m_app->openWindow(QStringLiteral("trayMenu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = shownTrayMenu()) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownTrayMenu() == nullptr; }));
}
