// The application read through the desktop's accessibility bus, as a screen reader reads it: a client
// of the bus walks each window, sheet and page as the user opens them, and what it gets is held against
// the screen's own walk (the same elements with the same role, name and description) and against the
// rules every screen keeps (a name for every control, every text read once), and where the keyboard
// is as each opens is read from the bus too.
//
// Runs under a virtual X server on the xcb platform, in a session bus of its own where the
// accessibility bus starts as Qt's bridge asks for it (tests/e2e/CMakeLists.txt).

#include "AccessibilityBusRules.h"
#include "AccessibilityBusWalk.h"
#include "AccessibleTree.h"
#include "AppNavigationState.h"
#include "ApplicationWindowFixture.h"
#include "FocusSafety.h"
#include "OnboardingViewModel.h"
#include "QmlTestHarness.h"
#include "SteadyTextCursor.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

class AccessibilityBusEndToEndTest : public ApplicationWindowFixture
{
protected:
    // The session bus the test program runs in is its own: the application and the bus client reach
    // the accessibility bus through it.
    explicit AccessibilityBusEndToEndTest(
        TemporaryHome::FirstRunGuide guide = TemporaryHome::FirstRunGuide::finished)
        : ApplicationWindowFixture(guide, qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"))
    {
    }

    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), u"xcb");
        AccessibleTree::activate();
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    static std::string text(const QStringList &lines) { return lines.join(u'\n').toStdString(); }

    // Reads `shown` through the bus and expects what the screen's own walk finds there, with the rules
    // every screen keeps holding in both. Leaves the bus's window in m_busWindow.
    void expectReadAlikeOnTheBus(QQuickWindow *shown, const QString &state)
    {
        m_busWindow = nullptr;
        ASSERT_NE(shown, nullptr) << state.toStdString();
        const auto application = AccessibilityBusWalk::application();
        ASSERT_TRUE(application.has_value()) << state.toStdString() << ": " << application.error().toStdString();
        m_application = *application;
        m_busWindow = AccessibilityBusWalk::window(*m_application, shown->title());
        ASSERT_NE(m_busWindow, nullptr) << state.toStdString() << ": no window \"" << shown->title().toStdString()
                                        << "\" in view on the bus:\n"
                                        << AccessibilityBusWalk::outline(*m_application).left(4000).toStdString();
        const QList<AccessibleNode> walked = AccessibleTree::collect(shown->contentItem());
        const AccessibilityBusRules::Comparison comparison = AccessibilityBusRules::compare(walked, *m_busWindow);
        EXPECT_TRUE(comparison.differences.isEmpty())
            << state.toStdString() << ", the bus and the screen's walk differ:\n" << text(comparison.differences);
        const QStringList onTheBus = AccessibilityBusRules::problems(*m_busWindow, comparison.shown);
        EXPECT_TRUE(onTheBus.isEmpty()) << state.toStdString() << ", on the bus:\n" << text(onTheBus);
        const QStringList inTheWalk = AccessibleTree::problems(shown->contentItem());
        EXPECT_TRUE(inTheWalk.isEmpty()) << state.toStdString() << ", in the screen's walk:\n" << text(inTheWalk);
    }

    // Once `shown` has placed its opening focus inside `scope`, the bus says a control has the focus,
    // the one the screen focused, and not one that changes settings or data when pressed.
    void expectOpeningFocusOnASafeControl(QQuickWindow *shown, QQuickItem *scope, const QString &state)
    {
        ASSERT_NE(scope, nullptr) << state.toStdString();
        // A control inside the scope takes the focus as it opens; where the rule is broken, the wait
        // ends without one and the bus says where the focus is.
        std::ignore = QTest::qWaitFor([&] {
            QQuickItem *focus = shown->activeFocusItem();
            return focus && focus != scope && scope->isAncestorOf(focus) && focus->activeFocusOnTab();
        }, 20000);
        expectReadAlikeOnTheBus(shown, state);
        ASSERT_NE(m_busWindow, nullptr);
        const BusElement *focus = AccessibilityBusWalk::focused(*m_busWindow);
        ASSERT_NE(focus, nullptr) << state.toStdString() << ": nothing has the focus on the bus";
        EXPECT_TRUE(AccessibilityBusRules::isControl(*focus))
            << state.toStdString() << ": the focus is on the " << focus->role.toStdString() << " \""
            << focus->name.toStdString() << "\", not on a control";
        QStringList acting;
        for (const AccessibleNode &node : AccessibleTree::collect(scope)) {
            if (FocusSafety::actsAtOnce(node.item))
                acting.append(node.name);
        }
        EXPECT_FALSE(acting.contains(focus->name))
            << state.toStdString() << ": the focus is on \"" << focus->name.toStdString()
            << "\", which acts at once when pressed";
        const QList<AccessibleNode> focusedNode =
            shown->activeFocusItem() ? AccessibleTree::collect(shown->activeFocusItem()) : QList<AccessibleNode>();
        ASSERT_FALSE(focusedNode.isEmpty()) << state.toStdString();
        EXPECT_EQ(focus->name.toStdString(), focusedNode.first().name.toStdString()) << state.toStdString();
    }

    static QQuickWindow *shownWindow(const QString &title)
    {
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->title() == title && candidate->isVisible())
                return qobject_cast<QQuickWindow *>(candidate);
        }
        return nullptr;
    }

    std::optional<BusElement> m_application;
    const BusElement *m_busWindow = nullptr;
};

class AccessibilityBusFirstRunEndToEndTest : public AccessibilityBusEndToEndTest
{
protected:
    AccessibilityBusFirstRunEndToEndTest() : AccessibilityBusEndToEndTest(TemporaryHome::FirstRunGuide::neverFinished) {}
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return popupHasSettled(item("candidateList")); }));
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
