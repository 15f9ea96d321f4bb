#include "ScreenReaderWindowFixture.h"

#include "AppNavigationState.h"
#include "QmlTestHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The sidebar of the real window, read as a screen reader reads it and walked with the keyboard.
class ShellAccessibilityEndToEndTest : public ScreenReaderWindowFixture
{
};

TEST_F(ShellAccessibilityEndToEndTest, SidebarEntriesAreNamedSelectedAndReachedFirst)
{
    const QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
    struct Entry
    {
        const char *objectName;
        QString name;
    };
    const Entry entries[] = {{"sectionRow-overview", u"本机状态，健康概览"_qs},
                             {"sectionRow-cleanup", u"空间清理，项目与分析"_qs},
                             {"sectionRow-uninstaller", u"深度卸载，应用与残留"_qs},
                             {"sectionRow-settings", u"设置，偏好与权限"_qs},
                             {"operationHistoryEntry", u"操作记录，清理与卸载只读记录"_qs}};
    QStringList stops;
    window()->contentItem()->forceActiveFocus();
    for (const Entry &entry : entries) {
        const AccessibleNode *node = AccessibleTree::find(nodes, entry.name, QAccessible::PushButton);
        ASSERT_TRUE(node) << entry.objectName;
        EXPECT_EQ(node->item, item(entry.objectName)) << entry.objectName;
        EXPECT_EQ(bool(node->state.selected), QByteArrayView(entry.objectName) == "sectionRow-overview")
            << entry.objectName;
        press(Qt::Key_Tab);
        stops.append(focused()->objectName());
    }
    EXPECT_EQ(walkLabels(stops), "sectionRow-overview, sectionRow-cleanup, sectionRow-uninstaller, "
                                 "sectionRow-settings, operationHistoryEntry");
    EXPECT_EQ(item("rootView")->property("firstSidebarEntry").value<QQuickItem *>(), item("sectionRow-overview"));
}

TEST_F(ShellAccessibilityEndToEndTest, WhenTheControlFocusedFromTheKeyboardGoesAwayTheFirstSidebarEntryTakesTheFocus)
{
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("startScanButton"));
    item("startScanButton")->forceActiveFocus(Qt::TabFocusReason);

    // The page that held the focus is replaced: nothing takes the focus in its place.
    m_app->navigation()->request(AppSection::settings);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == item("sectionRow-overview"); }))
        << (focused() ? focused()->metaObject()->className() : "(nothing)");
    QQuickItem *ring = QmlTestHarness::findItem(focused(), QStringLiteral("focusRing"));
    EXPECT_TRUE(ring && ring->isVisible()) << "the focus came from the keyboard, so its ring shows";

    // A control the user moves to keeps the focus.
    item("sectionRow-settings")->forceActiveFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    EXPECT_EQ(focused(), item("sectionRow-settings"));

    // A control focused by a click leaves the focus where it falls when it goes.
    scanToResults(); // clicks "开始扫描", which goes with the introduction
    QTest::qWait(50);
    EXPECT_NE(focused(), item("sectionRow-overview"));
}

} // namespace
