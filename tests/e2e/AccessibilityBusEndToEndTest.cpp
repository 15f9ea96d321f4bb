// The application read through the desktop's accessibility bus, as a screen reader reads it: a client
// of the bus walks each window, sheet and page as the user opens them, and what it gets is held against
// the screen's own walk of the same moment (the same elements with the same role, name and
// description) and against the rules every screen keeps (a name for every control, every text read
// once), and where the keyboard is as each opens is read from the bus too.

#include "AccessibilityBusWindowFixture.h"
#include "AccessibleTree.h"
#include "AppNavigationState.h"
#include "OnboardingViewModel.h"
#include "QmlTestHarness.h"
#include "SteadyTextCursor.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace {

class AccessibilityBusEndToEndTest : public AccessibilityBusWindowFixture
{
};

class AccessibilityBusFirstRunEndToEndTest : public AccessibilityBusWindowFixture
{
protected:
    AccessibilityBusFirstRunEndToEndTest() : AccessibilityBusWindowFixture(TemporaryHome::FirstRunGuide::neverFinished) {}
};

} // namespace

// Every page of the main window, the cleanup results and the space analysis included, reaches the bus
// as the screen's own walk finds it.
TEST_F(AccessibilityBusEndToEndTest, EveryPageOfTheMainWindowReachesTheBusAsItIsWalked)
{
    const struct
    {
        AppSection section;
        const char *shownBy;
    } pages[]{
        {AppSection::overview, "refreshButton"},
        {AppSection::cleanup, "startScanButton"},
        {AppSection::uninstaller, "uninstallerView"},
        {AppSection::settings, "restoreDefaultsButton"},
    };
    for (const auto &page : pages) {
        m_app->navigation()->request(page.section);
        ASSERT_TRUE(waitForItem(page.shownBy)) << page.shownBy;
        ASSERT_TRUE(waitUntilSettled());
        expectReadAlikeOnTheBus(window(), u"the page "_qs + AppSections::storedForm(page.section));
    }

    scanToResults();
    ASSERT_TRUE(waitUntilSettled());
    expectReadAlikeOnTheBus(window(), u"the cleanup results"_qs);

    click(item("pageSwitch_spaceAnalysis"));
    ASSERT_TRUE(waitForItem("resultEmptyState"));
    ASSERT_TRUE(waitUntilSettled());
    expectReadAlikeOnTheBus(window(), u"the space analysis"_qs);

    click(item("operationHistoryEntry"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (item("historyBrowser") && item("historyBrowser")->isVisible()) ||
               (item("emptyState") && item("emptyState")->isVisible());
    }));
    ASSERT_TRUE(waitUntilSettled());
    expectReadAlikeOnTheBus(window(), u"the operation history"_qs);
}

// The settings window (Ctrl+,) opens on a control that changes nothing when pressed, as the bus tells
// it, not on "恢复默认设置"; About opens on its first control. Both read as the screen's walk.
TEST_F(AccessibilityBusEndToEndTest, TheSettingsWindowAndAboutOpenOnASafeControlAsTheBusReadsThem)
{
    QTest::keyClick(window(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() != nullptr; }));
    QQuickWindow *settings = m_app->settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QQuickItem *restore = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return (restore = QmlTestHarness::findItem(settings->contentItem(), u"restoreDefaultsButton"_qs)) != nullptr;
    }));
    expectOpeningFocusOnASafeControl(settings, settings->contentItem(), u"the settings window"_qs);
    ASSERT_NE(m_busWindow, nullptr);
    const BusElement *focus = AccessibilityBusWalk::focused(*m_busWindow);
    ASSERT_NE(focus, nullptr);
    const QList<AccessibleNode> restoreNode = AccessibleTree::collect(restore);
    ASSERT_FALSE(restoreNode.isEmpty());
    EXPECT_NE(focus->name.toStdString(), restoreNode.first().name.toStdString())
        << "the settings window opens on 恢复默认设置";
    settings->close();

    m_app->openWindow(u"about"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(u"关于 Mire Lune"_qs) != nullptr; }));
    QQuickWindow *about = shownWindow(u"关于 Mire Lune"_qs);
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    expectOpeningFocusOnASafeControl(about, about->contentItem(), u"About"_qs);
}

// The candidate review sheet opened with Space has a control inside it focused, and its rows read each
// text once; the plan's save panel reads its "将保存为" line once and opens on a safe control.
TEST_F(AccessibilityBusEndToEndTest, TheReviewSheetAndTheSavePanelReadEachTextOnceOnTheBus)
{
    // The window comes to rest with the panel's file name field focused.
    const SteadyTextCursor steadyCursor;
    scanToResults();
    QQuickItem *review = itemIn("resultRow0", "resultReview");
    ASSERT_NE(review, nullptr);
    review->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_TRUE(waitForItem("candidateList"));
    ASSERT_TRUE(waitUntilPopupSettled(item("candidateList")));
    ASSERT_TRUE(waitUntilSettled());
    expectOpeningFocusOnASafeControl(window(), popupHolding(item("candidateList")), u"the review sheet"_qs);
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("candidateList"));

    openPlanSavePanel();
    ASSERT_TRUE(waitUntilSettled());
    expectOpeningFocusOnASafeControl(window(), popupHolding(item("folderChooserFileName")), u"the save panel"_qs);
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("folderChooserFileName"));
}

// Each screen of the first-run guide reads once on the bus, with its first safe control focused; after
// 开始使用 the bus has the focus on the first section of the sidebar.
TEST_F(AccessibilityBusFirstRunEndToEndTest, TheGuideReadsOnceAndLeavesTheFocusOnTheFirstSection)
{
    ASSERT_TRUE(waitForItem("onboardingView"));
    for (int screen = 0; screen < 3; ++screen) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->onboarding()->stepIndex() == screen; }));
        ASSERT_TRUE(waitUntilSettled());
        expectOpeningFocusOnASafeControl(window(), item("onboardingView"),
                                         u"the guide's screen "_qs + QString::number(screen + 1));
        QTest::keyClick(window(), Qt::Key_Return);
    }
    ASSERT_TRUE(waitUntilHidden("onboardingLayer"));
    std::ignore = QTest::qWaitFor([&] {
        QQuickItem *focus = window()->activeFocusItem();
        return focus && focus->activeFocusOnTab();
    }, 20000);
    expectReadAlikeOnTheBus(window(), u"after the guide"_qs);
    ASSERT_NE(m_busWindow, nullptr);
    const BusElement *focus = AccessibilityBusWalk::focused(*m_busWindow);
    ASSERT_NE(focus, nullptr) << "nothing has the focus on the bus after the guide; in the window it is on "
                              << (window()->activeFocusItem() ? window()->activeFocusItem()->metaObject()->className()
                                                              : "nothing");
    EXPECT_EQ(focus->role.toStdString(), "push button");
    EXPECT_EQ(focus->name.toStdString(), "本机状态，健康概览");
}
