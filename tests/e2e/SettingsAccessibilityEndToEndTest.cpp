#include "ApplicationWindowFixture.h"

#include "AccessibleTree.h"
#include "AppNavigationState.h"
#include "AppSettings.h"
#include "QmlTestHarness.h"

#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The settings section of the main window and the privacy page over it, as a screen reader and the
// keyboard take them.
class SettingsAccessibilityEndToEndTest : public InjectedServicesWindowFixture
{
protected:
    void SetUp() override
    {
        InjectedServicesWindowFixture::SetUp();
        // As a screen reader arrives: the texts already shown are taken into the tree.
        AccessibleTree::activate();
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        m_app->navigation()->request(AppSection::settings);
        ASSERT_TRUE(waitForItem("settingsView"));
    }

    QQuickItem *focused() const { return window()->activeFocusItem(); }
    // The focused control as a screen reader names it.
    QString focusedName() const
    {
        const QList<AccessibleNode> nodes = focused() ? AccessibleTree::collect(focused()) : QList<AccessibleNode>();
        return nodes.isEmpty() ? u"(nothing)"_qs : nodes.first().name;
    }
    static QQuickWindow *privacyWindow()
    {
        for (QWindow *shown : QGuiApplication::topLevelWindows()) {
            if (shown->objectName() == u"privacySheetWindow" && shown->isVisible())
                return qobject_cast<QQuickWindow *>(shown);
        }
        return nullptr;
    }
    void reveal(QQuickItem *target)
    {
        ASSERT_TRUE(QmlTestHarness::scrollIntoView(item("settingsScroll"), target));
        QTest::qWait(50);
    }
    static void expectNode(const QList<AccessibleNode> &nodes, const QString &name, QAccessible::Role role,
                           int checked = -1)
    {
        const AccessibleNode *node = AccessibleTree::find(nodes, name, role);
        ASSERT_NE(node, nullptr) << name.toStdString() << " with role " << int(role);
        if (checked >= 0) {
            EXPECT_EQ(bool(node->state.checked), bool(checked)) << name.toStdString();
        }
    }
};

} // namespace

// The page titles itself and each card with a heading, names every switch and speed with its state,
// and a refused folder switch keeps showing on while it says why under itself and in its description.
// The privacy page reads in a window named by its title, with its heading, its sentence and the five
// claims.
TEST_F(SettingsAccessibilityEndToEndTest, ThePageReadsWithHeadingsNamedStatesAndThePrivacyWindow)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("ignoreListTitle") && item("permissionSettingsSection"); }));
    QList<AccessibleNode> nodes = AccessibleTree::collect(item("settingsView"));
    for (const QString &heading : {u"设置"_qs, u"状态监测"_qs, u"扫描性能"_qs, u"扫描位置"_qs, u"隐私与安全"_qs,
                                   u"空间变化记录"_qs, u"权限"_qs, u"忽略列表"_qs})
        expectNode(nodes, heading, QAccessible::Heading);
    expectNode(nodes, u"自动刷新本机状态"_qs, QAccessible::CheckBox, 1);
    expectNode(nodes, u"应用程序 /Applications"_qs, QAccessible::CheckBox, 1);
    expectNode(nodes, u"用户应用程序 ~/Applications"_qs, QAccessible::CheckBox, 1);
    expectNode(nodes, u"节能"_qs, QAccessible::RadioButton, 0);
    expectNode(nodes, u"均衡"_qs, QAccessible::RadioButton, 1);
    QStringList problems = AccessibleTree::problems(item("settingsView"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    savePicture(u"settings-accessibility-page.png"_qs);

    // The user folder goes off; the system folder, now the only one, refuses and says why.
    click(item("includeUserApplicationsSwitch"));
    ASSERT_FALSE(m_app->settings()->includeUserApplications());
    reveal(item("includeSystemApplicationsSwitch"));
    click(item("includeSystemApplicationsSwitch"));
    EXPECT_TRUE(m_app->settings()->includeSystemApplications());
    const QString why = u"至少保留一个应用目录：先打开“用户应用程序 ~/Applications”，才能关闭这一项。"_qs;
    ASSERT_TRUE(waitForItem("includeSystemApplicationsRefusal"));
    EXPECT_EQ(item("includeSystemApplicationsRefusal")->property("text").toString(), why);
    nodes = AccessibleTree::collect(item("settingsView"));
    const AccessibleNode *refused =
        AccessibleTree::find(nodes, u"应用程序 /Applications"_qs, QAccessible::CheckBox);
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->state.checked);
    EXPECT_FALSE(refused->state.disabled);
    EXPECT_EQ(refused->description, why);
    savePicture(u"settings-accessibility-refused-folder.png"_qs);
    click(item("includeUserApplicationsSwitch"));
    EXPECT_TRUE(waitUntilHidden("includeSystemApplicationsRefusal"));

    reveal(item("showPrivacyButton"));
    click(item("showPrivacyButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return privacyWindow() != nullptr; }));
    QQuickItem *privacy = privacyWindow()->contentItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QmlTestHarness::findItem(privacy, u"privacyClaims"_qs); }));
    nodes = AccessibleTree::collect(privacy);
    // The privacy window is named by its title, once: the page inside it is no dialog named so again,
    // and its heading and sentence are read as texts.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(privacyWindow())->text(QAccessible::Name),
              u"隐私说明"_qs);
    EXPECT_EQ(AccessibleTree::find(nodes, u"隐私说明"_qs, QAccessible::Dialog), nullptr);
    expectNode(nodes, u"隐私说明"_qs, QAccessible::Heading);
    EXPECT_TRUE(AccessibleTree::interfaceTreeTexts(privacy).contains(
        u"每一条声明都对应一个可以自行验证的事实。本页只作说明，不会申请任何权限。"_qs));
    expectNode(nodes, u"关闭"_qs, QAccessible::Button);
    for (const QString &claim : {u"不上传任何数据。"_qs, u"扫描是只读的。"_qs, u"不含遥测、崩溃上报或第三方分析。"_qs})
        expectNode(nodes, claim, QAccessible::Button);
    problems = AccessibleTree::problems(privacy);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    savePicture(privacyWindow(), u"settings-accessibility-privacy.png"_qs);
    QTest::keyClick(privacyWindow(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return privacyWindow() == nullptr; }));
}

// Tab walks the page's controls in reading order, card by card; Return flips the focused switch and
// picks the focused speed, and opens the privacy page, after which the focus is back on its button.
TEST_F(SettingsAccessibilityEndToEndTest, TabFollowsReadingOrderAndReturnActsOnTheFocusedControl)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("showPrivacyButton") && item("showPrivacyButton")->isVisible(); }));
    item("sectionRow-settings")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Tab);
    QTest::keyClick(window(), Qt::Key_Tab);
    QStringList stops;
    for (int step = 0; step < 40 && focusedName() != u"打开隐私说明"; ++step) {
        stops.append(focusedName());
        QQuickItem *ring = QmlTestHarness::findItem(focused(), u"focusRing"_qs);
        EXPECT_TRUE(ring && ring->isVisible()) << "no ring on " << stops.last().toStdString();
        QTest::keyClick(window(), Qt::Key_Tab);
    }
    const QStringList expected{
        u"恢复常规默认设置，不清除忽略规则"_qs, u"自动刷新本机状态"_qs, u"刷新间隔"_qs, u"刷新规则"_qs,
        u"均衡"_qs, u"分析登录项、后台代理和安装收据"_qs,
        u"应用程序 /Applications"_qs, u"用户应用程序 ~/Applications"_qs, u"打开系统设置"_qs,
        u"记录空间分析的变化"_qs, u"记录了什么"_qs, u"开启存储压力提醒"_qs, u"开启持续高负载提醒"_qs,
        u"开启内存压力提醒"_qs, u"开启电池状态提醒"_qs, u"本机存储"_qs, u"清空趋势数据"_qs,
        u"读取受保护目录：打开系统设置"_qs, u"为什么需要与何时申请：读取受保护目录"_qs,
        u"发送提醒：打开系统设置"_qs, u"为什么需要与何时申请：发送提醒"_qs, u"重新查看首次使用三屏说明"_qs};
    EXPECT_EQ(stops.join(u" | ").toStdString(), expected.join(u" | ").toStdString());

    // Return acts on what has the focus, each press counted by what it changed.
    const struct
    {
        const char *control;
        std::function<bool()> changed;
    } presses[]{
        {"analyzeAssociatedComponentsSwitch", [&] { return !m_app->settings()->analyzeAssociatedComponents(); }},
        {"measurementConcurrency_6", [&] { return m_app->settings()->measurementConcurrency() == 6; }},
        {"includeUserApplicationsSwitch", [&] { return !m_app->settings()->includeUserApplications(); }},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.control);
        item(press.control)->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_FALSE(press.changed());
        QTest::keyClick(window(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor(press.changed));
    }

    item("showPrivacyButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return privacyWindow() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(privacyWindow()));
    QTest::keyClick(privacyWindow(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return privacyWindow() == nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == item("showPrivacyButton"); })) << focusedName().toStdString();
}
