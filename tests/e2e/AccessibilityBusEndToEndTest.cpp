// The application read through the desktop's accessibility bus, as a screen reader reads it: a client
// of the bus walks each window, sheet and page as the user opens them, and what it gets is held against
// the screen's own walk of the same moment (the same elements with the same role, name and
// description) and against the rules every screen keeps (a name for every control, every text read
// once), and where the keyboard is as each opens is read from the bus too.

#include "AccessibilityBusWindowFixture.h"
#include "AccessibleTree.h"
#include "AppEnvironment.h"
#include "AppNavigationState.h"
#include "FileTreeBuilder.h"
#include "OnboardingViewModel.h"
#include "QmlTestHarness.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeSource.h"
#include "SpaceAnalysisTrashViewModel.h"
#include "SteadyTextCursor.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

class AccessibilityBusEndToEndTest : public AccessibilityBusWindowFixture
{
protected:
    // Scans Downloads on the space-analysis page and shows the result segment `segment` (1 the tree,
    // 2 the large files) once `shownBy` is there and the screen has settled.
    void showSpaceResults(int segment, const char *shownBy)
    {
        m_app->navigation()->request(AppSection::cleanup);
        ASSERT_TRUE(waitForItem("pageSwitch_spaceAnalysis"));
        click(item("pageSwitch_spaceAnalysis"));
        SpaceAnalysisResultsViewModel *results = m_app->environment()->spaceAnalysisResults();
        results->startScan({{u"下载"_qs, m_home.locations().downloadsDirectory(),
                             SpaceAnalysisScopeSource::chosenDirectory}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return results->phaseId() == u"finished"; }, 60000));
        const QByteArray picker = "segmentPicker_" + QByteArray::number(segment);
        ASSERT_TRUE(waitForItem(picker.constData()));
        click(item(picker.constData()));
        ASSERT_TRUE(waitForItem(shownBy));
        ASSERT_TRUE(waitUntilSettled());
    }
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

namespace {

// The elements under `root` (itself included) with the bus role `role`, in tree order.
void busElementsOfRole(const BusElement &root, const QString &role, QList<const BusElement *> &found)
{
    if (root.role == role)
        found.append(&root);
    for (const BusElement &child : root.children)
        busElementsOfRole(child, role, found);
}

} // namespace

// The space analysis's directory tree reaches the bus as a tree: each row an item of it (a table cell
// of the tree, as Qt's bridge hands it over) that says its level, the scanned folder expanded, a
// folder with subfolders collapsed until opened, and a folder with nothing below neither, as a screen
// reader hears them.
TEST_F(AccessibilityBusEndToEndTest, TheSpaceTreeReadsAsATreeWithLevelsAndExpandedStatesOnTheBus)
{
    FileTreeBuilder(m_home.locations().downloadsDirectory())
        .fileOfSize(u"影片/旅行.mov"_qs, 300'000)
        .fileOfSize(u"影片/片段/预告.mov"_qs, 30'000)
        .fileOfSize(u"安装包/工具.dmg"_qs, 80'000);
    ASSERT_NO_FATAL_FAILURE(showSpaceResults(1, "treeRow2"));
    expectReadAlikeOnTheBus(window(), u"the space tree"_qs);
    ASSERT_NE(m_busWindow, nullptr);

    QList<const BusElement *> trees;
    busElementsOfRole(*m_busWindow, u"tree"_qs, trees);
    ASSERT_EQ(trees.size(), 1) << text({AccessibilityBusWalk::outline(*m_busWindow)});
    EXPECT_EQ(trees.first()->name.toStdString(), "目录树列表");
    QList<const BusElement *> rows;
    busElementsOfRole(*trees.first(), u"table cell"_qs, rows);
    const auto row = [&](const QString &name) -> const BusElement * {
        for (const BusElement *candidate : std::as_const(rows)) {
            if (candidate->name == name)
                return candidate;
        }
        return nullptr;
    };
    const struct
    {
        QString name;
        QString level;
        const char *state;
    } expected[]{
        {u"目录 下载"_qs, u"第 0 层"_qs, "expanded"},
        {u"目录 影片"_qs, u"第 1 层"_qs, "collapsed"},
        {u"目录 安装包"_qs, u"第 1 层"_qs, nullptr},
    };
    for (const auto &reading : expected) {
        const BusElement *found = row(reading.name);
        ASSERT_NE(found, nullptr) << reading.name.toStdString() << "\n"
                                  << text({AccessibilityBusWalk::outline(*trees.first())});
        EXPECT_TRUE(found->description.endsWith(u"，"_qs + reading.level))
            << found->description.toStdString();
        if (reading.state) {
            EXPECT_TRUE(found->has("expandable") && found->has(reading.state))
                << reading.name.toStdString() << ": " << found->states.join(u',').toStdString();
        } else {
            EXPECT_FALSE(found->has("expandable") || found->has("expanded") || found->has("collapsed"))
                << reading.name.toStdString() << ": " << found->states.join(u',').toStdString();
        }
    }

    // Opened from the keyboard, the folder reads as expanded, and its subfolder one level below, right
    // after it.
    QQuickItem *films = itemIn("treeList", "treeRow1");
    ASSERT_NE(films, nullptr);
    films->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Right);
    ASSERT_TRUE(waitForItem("treeRow3"));
    ASSERT_TRUE(waitUntilSettled());
    expectReadAlikeOnTheBus(window(), u"the space tree, a folder opened"_qs);
    ASSERT_NE(m_busWindow, nullptr);
    trees.clear();
    rows.clear();
    busElementsOfRole(*m_busWindow, u"tree"_qs, trees);
    ASSERT_EQ(trees.size(), 1);
    busElementsOfRole(*trees.first(), u"table cell"_qs, rows);
    ASSERT_NE(row(u"目录 影片"_qs), nullptr);
    EXPECT_TRUE(row(u"目录 影片"_qs)->has("expanded"))
        << row(u"目录 影片"_qs)->states.join(u',').toStdString();
    ASSERT_NE(row(u"目录 片段"_qs), nullptr);
    EXPECT_TRUE(row(u"目录 片段"_qs)->description.endsWith(u"，第 2 层"_qs))
        << row(u"目录 片段"_qs)->description.toStdString();
    const qsizetype opened = rows.indexOf(row(u"目录 影片"_qs));
    ASSERT_LT(opened + 1, rows.size());
    EXPECT_EQ(rows.at(opened + 1)->name.toStdString(), "目录 片段")
        << text({AccessibilityBusWalk::outline(*trees.first())});
}

namespace {

// The tick boxes that assistive technology was told changed their tick, in order. The bridge to the
// bus is told as well, as though nothing stood between.
QList<QObject *> s_toldTicked;
QAccessible::UpdateHandler s_handlerBefore = nullptr;

void recordTicksTold(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::StateChanged &&
        static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().checked)
        s_toldTicked.append(event->object());
    QAccessible::installUpdateHandler(s_handlerBefore);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(recordTicksTold);
}

} // namespace

// A file ticked and moved to the Trash from the manual panel with the keyboard reads unticked on the
// bus, as the screen shows it, and the bus is told each time the tick comes and goes, so that a
// screen reader that keeps what it was told hears it too.
TEST_F(AccessibilityBusEndToEndTest, AFileMovedFromTheManualPanelReadsUntickedOnTheBus)
{
    FileTreeBuilder(m_home.locations().downloadsDirectory())
        .allocatedFile(u"大/旅行全片.mov"_qs, 120 * 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(showSpaceResults(2, "trashItemRow0"));
    // Read once, as a screen reader that has arrived: from then on the application tells the bus of
    // every change.
    expectReadAlikeOnTheBus(window(), u"the large files"_qs);
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }));

    s_toldTicked.clear();
    s_handlerBefore = QAccessible::installUpdateHandler(recordTicksTold);
    const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(s_handlerBefore); });
    SpaceAnalysisTrashViewModel *trash = m_app->environment()->spaceAnalysisTrash();
    QQuickItem *tick = itemIn("trashItemRow0", "trashItemTick");
    ASSERT_NE(tick, nullptr);
    tick->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash->selection().size() == 1; }));
    EXPECT_EQ(s_toldTicked.count(tick), 1) << "the tick came untold";
    item("trashExecuteButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash->phaseId() == u"finished"; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tick->property("checkState").toInt() == Qt::Unchecked; }));
    EXPECT_EQ(s_toldTicked.count(tick), 2) << "the tick went untold";
    ASSERT_TRUE(waitUntilSettled());

    expectReadAlikeOnTheBus(window(), u"after a manual move"_qs);
    ASSERT_NE(m_busWindow, nullptr);
    QList<const BusElement *> boxes;
    busElementsOfRole(*m_busWindow, u"check box"_qs, boxes);
    const auto box = std::ranges::find(boxes, u"选择 旅行全片.mov"_qs, &BusElement::name);
    ASSERT_NE(box, boxes.end()) << text({AccessibilityBusWalk::outline(*m_busWindow)});
    EXPECT_FALSE((*box)->has("checked")) << (*box)->states.join(u',').toStdString();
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
