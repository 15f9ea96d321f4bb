#include "ScreenReaderWindowFixture.h"

#include "AppNavigationState.h"
#include "QmlTestHarness.h"
#include "SystemHealthDashboardViewModel.h"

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
