// Where the keyboard stays after an action taken from the keyboard alone, as a user of the real window
// meets it: after a confirmation's acting button on the receipt, the completion card or the page it
// acted on; after a tick on the box just ticked; in the directory tree on the row it opened, with the
// row's subfolders right after it; after Return on a control that takes Return itself, on that control.

#include "ScreenReaderWindowFixture.h"
#include "SpaceAnalysisWindowFixture.h"
#include "UninstallerWindowFixture.h"

#include "../space/SpaceChangeTestSupport.h"
#include "AccessibleTree.h"
#include "AppNavigationState.h"
#include "CleanupViewModel.h"
#include "FakeApplicationBuilder.h"
#include "FileContents.h"
#include "FileIgnoreRuleRepository.h"
#include "IgnoreRuleSamples.h"
#include "QmlTestHarness.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"
#include "SpaceChangeHistoryDocument.h"
#include "SpaceChangeStoragePaths.h"
#include "UninstallerViewModel.h"

#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

std::string describeFocus(QQuickItem *focused)
{
    if (!focused)
        return "nothing";
    const QList<AccessibleNode> nodes = AccessibleTree::collect(focused);
    const QString name = nodes.isEmpty() ? QString() : nodes.first().name;
    return QString(QString::fromLatin1(focused->metaObject()->className()) + u' ' + focused->objectName() +
                   u" ("_qs + name + u')')
        .toStdString();
}

// Whole inside its window and inside every clipping view around it.
bool wholeInView(QQuickItem *control)
{
    const QRectF shown = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
    if (!QRectF(0, 0, control->window()->width(), control->window()->height())
             .adjusted(-0.5, -0.5, 0.5, 0.5)
             .contains(shown))
        return false;
    for (QQuickItem *around = control->parentItem(); around; around = around->parentItem()) {
        if (around->clip() && !around->mapRectToScene(QRectF(0, 0, around->width(), around->height()))
                                   .adjusted(-0.5, -0.5, 0.5, 0.5)
                                   .contains(shown))
            return false;
    }
    return true;
}

// Presses Tab until `control` has the keyboard focus of `shown`; false when it never comes.
bool tabTo(QQuickWindow *shown, QQuickItem *control)
{
    for (int step = 0; step < 400 && shown->activeFocusItem() != control; ++step)
        QTest::keyClick(shown, Qt::Key_Tab);
    return control && shown->activeFocusItem() == control;
}

// Waits until the keyboard of `shown` rests on a shown control inside the part `partNamed` names (looked
// up afresh, as the part may come only once the action ends), whole in view, with its ring drawn.
::testing::AssertionResult keyboardRestsIn(QQuickWindow *shown,
                                           const std::function<QQuickItem *()> &partNamed)
{
    QQuickItem *focused = nullptr;
    QQuickItem *part = nullptr;
    const bool rests = QTest::qWaitFor(
        [&] {
            focused = shown->activeFocusItem();
            part = partNamed();
            return focused && part && focused->isVisible() && focused->activeFocusOnTab() &&
                   part->isAncestorOf(focused) && wholeInView(focused);
        },
        30000);
    if (!rests) {
        return ::testing::AssertionFailure()
               << "the keyboard is on " << describeFocus(shown->activeFocusItem())
               << (part ? ", not on a control in view inside "
                        : ", and the part it belongs in is not shown: ")
               << (part ? part->objectName().toStdString() : std::string());
    }
    QQuickItem *ring = QmlTestHarness::findItem(focused, u"focusRing"_qs);
    if (!ring || !ring->isVisible())
        return ::testing::AssertionFailure() << "no ring is drawn around " << describeFocus(focused);
    return ::testing::AssertionSuccess();
}

// The shown item under `root` called `name`, where hidden ones of the same name stand beside it.
QQuickItem *shownIn(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *current = pending.takeFirst();
        if (!current->isVisible())
            continue;
        if (current->objectName() == name)
            return current;
        pending.append(current->childItems());
    }
    return nullptr;
}

// On the open confirmation of `shown`, whose keyboard starts on 取消: Tab to the acting button and
// Space on it.
void confirmFromTheKeyboard(QQuickWindow *shown)
{
    QQuickItem *cancel = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (cancel = shownIn(shown->contentItem(), u"confirmationCancel"_qs)); }));
    QQuickItem *act = shownIn(shown->contentItem(), u"confirmationMoveToTrash"_qs);
    ASSERT_TRUE(act);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->activeFocusItem() == cancel; }))
        << describeFocus(shown->activeFocusItem());
    QTest::keyClick(shown, Qt::Key_Tab);
    ASSERT_EQ(shown->activeFocusItem(), act) << describeFocus(shown->activeFocusItem());
    QTest::keyClick(shown, Qt::Key_Space);
}

// Space on the focused action of the main window asks for a confirmation, confirmed from the
// keyboard; once the action has `completed`, the keyboard rests on the receipt `receiptNamed` gives,
// and one more Space leaves the page `completed` as it was.
void confirmAndExpectTheKeyboardOnTheReceipt(QQuickWindow *shown, const std::function<bool()> &completed,
                                             const std::function<QQuickItem *()> &receiptNamed)
{
    QTest::keyClick(shown, Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(confirmFromTheKeyboard(shown));
    ASSERT_TRUE(QTest::qWaitFor(completed, 30000));
    EXPECT_TRUE(keyboardRestsIn(shown, receiptNamed));
    QTest::keyClick(shown, Qt::Key_Space);
    EXPECT_TRUE(completed()) << "one more Space left the receipt";
}

class ActionFocusEndToEndTest : public ScreenReaderWindowFixture
{
};

// Started over a home whose ignore list holds one rule of each kind and whose space-change history
// holds two records.
class SettingsClearFocusEndToEndTest : public ActionFocusEndToEndTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FileIgnoreRuleRepository::writeDocument(
                        FileIgnoreRuleRepository::defaultFilePath(m_home.locations()),
                        {IgnoreRuleDocument::currentSchemaVersion, IgnoreRuleSamples::allKindsNewestFirst()})
                        .has_value());
        const SpaceChangeStoragePaths space = SpaceChangeStoragePaths::in();
        const double now = double(QDateTime::currentSecsSinceEpoch());
        const std::expected<QByteArray, QString> records =
            SpaceChangeHistoryDocument::encoded({SpaceChangeTestSupport::snapshot(now - 2 * 86'400, 150'000),
                                                 SpaceChangeTestSupport::snapshot(now - 86'400, 240'000)});
        ASSERT_TRUE(records.has_value());
        ASSERT_TRUE(writeFileBytes(space.historyFilePath, *records));
        ActionFocusEndToEndTest::SetUp();
    }
};

class UninstallFocusEndToEndTest : public UninstallerWindowFixture
{
protected:
    void SetUp() override
    {
        UninstallerWindowFixture::SetUp();
        AccessibleTree::activate();
        const QString viewer = u"org.fixture.fakeviewer"_qs;
        FileTreeBuilder applications(m_home.locations().userApplicationsDirectory());
        FakeApplicationBuilder(applications, u"Fake Viewer.app"_qs)
            .standardInfo(viewer, u"Fake Viewer"_qs)
            .executable(u"FakeViewer"_qs);
        FileTreeBuilder(m_home.locations().libraryDirectory())
            .fileOfSize(u"Caches/"_qs + viewer + u"/cache.db", 40'000)
            .fileOfSize(u"Logs/"_qs + viewer + u"/run.log", 20'000)
            .fileOfSize(u"Application Support/"_qs + viewer + u"/store.json", 10'000);
        m_cache = library(u"Caches/"_qs + viewer);
        m_logs = library(u"Logs/"_qs + viewer);
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    QQuickItem *tickBoxOf(const QString &path) const
    {
        QQuickItem *row = leftoverRow(path);
        return row ? QmlTestHarness::findItem(row, u"residueTickBox"_qs) : nullptr;
    }

    QString m_cache;
    QString m_logs;
};

// Downloads holds a folder with a subfolder, a folder without one and large files.
class SpaceKeyboardEndToEndTest : public SpaceAnalysisWindowFixture
{
protected:
    void SetUp() override
    {
        SpaceAnalysisWindowFixture::SetUp();
        AccessibleTree::activate();
        FileTreeBuilder(m_home.locations().downloadsDirectory())
            .fileOfSize(u"A 影片/旅行.mov"_qs, 300'000)
            .fileOfSize(u"A 影片/片段/预告.mov"_qs, 30'000)
            .fileOfSize(u"B 安装包/工具.dmg"_qs, 80'000);
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        openSpaceAnalysisPage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return commonScope(u"下载"_qs) != nullptr; }));
        ASSERT_TRUE(tabTo(window(), commonScope(u"下载"_qs)));
        QTest::keyClick(window(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scopes()->selectedScopes().size() == 1; }));
        ASSERT_TRUE(tabTo(window(), shownItem("startScan")));
        QTest::keyClick(window(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return results()->phaseId() == u"finished"; }, 60000))
            << results()->phaseId().toStdString();
    }

    // Chooses the result segment `index` (0 the overview) from the keyboard: the picker is one Tab stop
    // whose choice the arrows move.
    void chooseSegment(int index)
    {
        ASSERT_TRUE(tabTo(window(), shownItem("segmentPicker_0")));
        for (int step = 0; step < index; ++step)
            QTest::keyClick(window(), Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem *chosen =
                shownItem(QStringLiteral("segmentPicker_%1").arg(index).toLatin1().constData());
            return chosen && chosen->property("checked").toBool();
        }));
    }

    // The tree row of the folder called `name`, with the list's rows as they are now.
    QQuickItem *treeRow(const QString &name) const
    {
        QQuickItem *list = item("treeList");
        QQuickItem *rows = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
        for (QQuickItem *row : rows ? rows->childItems() : QList<QQuickItem *>()) {
            if (row->isVisible() && row->property("displayName").toString() == name)
                return row;
        }
        return nullptr;
    }
    QQuickItem *focused() const { return window()->activeFocusItem(); }
};

} // namespace

// A move to the Trash confirmed from the keyboard leaves the keyboard on the completion card's receipt,
// not on the sidebar or on a rescan, where one more key would leave the receipt.
TEST_F(ActionFocusEndToEndTest, AConfirmedMoveToTheTrashLeavesTheKeyboardOnTheCompletionCard)
{
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("startScanButton"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return viewModel() && viewModel()->ignoreList().isOperational(); }, 10000));
    ASSERT_TRUE(tabTo(window(), item("startScanButton")));
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageKey() == u"results"; }, 30000)) << pageKey().toStdString();
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_TRUE(tabTo(window(), itemIn("resultRow0", "resultTickBox")));
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("moveToTrashButton")->isEnabled(); }));
    ASSERT_TRUE(tabTo(window(), item("moveToTrashButton")));
    confirmAndExpectTheKeyboardOnTheReceipt(
        window(),
        [this] {
            return pageKey() == u"completion" && m_app->navigation()->requestedSectionId() == u"cleanup";
        },
        [this] { return item("completionReceipt"); });
}

// On the review sheet, "选择全部" pressed from the keyboard is disabled by its own press: the keyboard
// goes to the sheet's control nearest to it, not out of the sheet.
TEST_F(ActionFocusEndToEndTest, ASheetsButtonItsPressDisablesLeavesTheKeyboardOnTheSheet)
{
    scanToResults();
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_TRUE(tabTo(window(), itemIn("resultRow0", "resultReview")));
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_TRUE(waitForItem("candidateList"));
    ASSERT_TRUE(waitUntilPopupSettled(item("candidateList")));
    QQuickItem *selectAll = item("selectAllButton");
    ASSERT_TRUE(selectAll && selectAll->isEnabled());
    ASSERT_TRUE(tabTo(window(), selectAll));
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !selectAll->isEnabled(); }));
    EXPECT_TRUE(keyboardRestsIn(window(), [this] { return popupHolding(item("candidateList")); }));
}

// An uninstall confirmed from the keyboard leaves the keyboard on the completion card's receipt.
TEST_F(UninstallFocusEndToEndTest, AConfirmedUninstallLeavesTheKeyboardOnTheCompletionCard)
{
    scanAndSelect(u"Fake Viewer"_qs, {});
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_TRUE(tabTo(window(), item("uninstallButton")));
    confirmAndExpectTheKeyboardOnTheReceipt(
        window(),
        [this] {
            return sectionKey() == u"completion" &&
                   m_app->navigation()->requestedSectionId() == u"uninstaller";
        },
        [this] { return item("uninstallCompletionReceipt"); });
}

// Clearing every ignore rule in the main window's settings section, and the space-change records in
// the settings window, each confirmed from the keyboard: the keyboard stays on the settings page, on
// the records' own card for the records.
TEST_F(SettingsClearFocusEndToEndTest, AConfirmedClearLeavesTheKeyboardOnTheSettingsPage)
{
    m_app->navigation()->request(AppSection::settings);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem *clear = item("clearAllIgnoreRulesButton");
            return clear && clear->isVisible();
        },
        10000));
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_TRUE(tabTo(window(), item("clearAllIgnoreRulesButton")));
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(confirmFromTheKeyboard(window()));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item("ignoreListEmpty") && item("ignoreListEmpty")->isVisible(); }, 10000));
    EXPECT_TRUE(keyboardRestsIn(window(), [this] { return item("settingsView"); }))
        << "after clearing the ignore rules";
    EXPECT_EQ(m_app->navigation()->requestedSectionId(), u"settings"_qs);

    m_app->openWindow(u"settings"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() != nullptr; }));
    QQuickWindow *settings = m_app->settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    const auto inSettings = [settings](const char *name) {
        return QmlTestHarness::findItem(settings->contentItem(), QString::fromLatin1(name));
    };
    QQuickItem *clearRecords = inSettings("spaceChangeClearButton");
    ASSERT_TRUE(clearRecords);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clearRecords->isEnabled(); }, 10000));
    ASSERT_TRUE(tabTo(settings, clearRecords));
    QTest::keyClick(settings, Qt::Key_Space);
    ASSERT_NO_FATAL_FAILURE(confirmFromTheKeyboard(settings));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clearRecords->isEnabled(); }, 10000));
    EXPECT_TRUE(keyboardRestsIn(settings, [&] { return inSettings("spaceChangeRecordsSection"); }))
        << "after clearing the space-change records";
}

// Space on a leftover's tick box ticks it and leaves the keyboard on the same box, in view; Space again
// unticks it, still there.
TEST_F(UninstallFocusEndToEndTest, SpaceOnALeftoverTickBoxKeepsTheKeyboardOnThatBox)
{
    scanAndSelect(u"Fake Viewer"_qs, {});
    ASSERT_TRUE(waitUntilSettled());
    const QPointer<QQuickItem> box = tickBoxOf(m_logs);
    ASSERT_TRUE(box);
    ASSERT_TRUE(tabTo(window(), box));
    for (const int ticked : {1, 0}) {
        QTest::keyClick(window(), Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model()->selectedResidueCount() == ticked; }));
        ASSERT_TRUE(waitUntilSettled());
        EXPECT_TRUE(box && box->property("checkState").toInt() == (ticked ? Qt::Checked : Qt::Unchecked))
            << "the box shows the tick, or a new box replaced it";
        EXPECT_EQ(window()->activeFocusItem(), box.data())
            << "after Space ticked " << ticked << ": the keyboard is on "
            << describeFocus(window()->activeFocusItem());
        EXPECT_TRUE(box && wholeInView(box));
    }
}

// In the directory tree, the keyboard opens and closes the focused folder: Right opens it and Left
// closes it, Space and Return toggle it; an opened folder's subfolders come right after it in Tab
// order. A folder with nothing below has no opening control of its own.
TEST_F(SpaceKeyboardEndToEndTest, TheKeyboardOpensTheFocusedFolderAndTabsIntoItsSubfolders)
{
    ASSERT_NO_FATAL_FAILURE(chooseSegment(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return treeRow(u"A 影片"_qs) && treeRow(u"B 安装包"_qs); }));
    ASSERT_TRUE(waitUntilSettled());
    QQuickItem *films = treeRow(u"A 影片"_qs);
    const auto keyboardOn = [&](QQuickItem *row) {
        return focused() == row || (focused() && row->isAncestorOf(focused()));
    };
    for (int step = 0; step < 60 && !keyboardOn(films); ++step)
        QTest::keyClick(window(), Qt::Key_Tab);
    ASSERT_TRUE(keyboardOn(films)) << describeFocus(focused());

    QTest::keyClick(window(), Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return treeRow(u"片段"_qs) != nullptr; }))
        << "Right does not open the folder";
    EXPECT_TRUE(keyboardOn(treeRow(u"A 影片"_qs))) << describeFocus(focused());
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_TRUE(treeRow(u"片段"_qs) && keyboardOn(treeRow(u"片段"_qs)))
        << "Tab after the opened folder goes to " << describeFocus(focused()) << ", not to its subfolder";
    QTest::keyClick(window(), Qt::Key_Backtab);
    ASSERT_TRUE(keyboardOn(treeRow(u"A 影片"_qs))) << describeFocus(focused());
    QTest::keyClick(window(), Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return treeRow(u"片段"_qs) == nullptr; }))
        << "Left does not close the folder";

    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        const QString keyName = QKeySequence(key).toString();
        QTest::keyClick(window(), key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return treeRow(u"片段"_qs) != nullptr; })) << keyName.toStdString();
        QTest::keyClick(window(), key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return treeRow(u"片段"_qs) == nullptr; })) << keyName.toStdString();
        EXPECT_TRUE(keyboardOn(treeRow(u"A 影片"_qs)))
            << keyName.toStdString() << ": " << describeFocus(focused());
    }
    EXPECT_EQ(results()->phaseId(), u"finished"_qs) << "a key on the tree started a scan";

    QQuickItem *leaf = treeRow(u"B 安装包"_qs);
    ASSERT_TRUE(leaf);
    for (const AccessibleNode &node : AccessibleTree::collect(leaf)) {
        EXPECT_FALSE(node.name.startsWith(u"展开"_qs) || node.name.startsWith(u"折叠"_qs))
            << "a folder without subfolders offers " << node.name.toStdString();
    }
}

// Return on the focused threshold box opens its list and starts no scan; Escape closes the list and the
// keyboard stays on the box. With the keyboard on no control that takes Return, Return starts the scan.
TEST_F(SpaceKeyboardEndToEndTest, ReturnOnAFocusedComboBoxOpensItsListAndStartsNoScan)
{
    ASSERT_NO_FATAL_FAILURE(chooseSegment(2));
    ASSERT_TRUE(waitForItem("thresholdPicker"));
    ASSERT_TRUE(waitUntilSettled());
    const QPointer<QQuickItem> threshold = shownItem("thresholdPicker");
    ASSERT_TRUE(tabTo(window(), threshold));
    QSignalSpy phases(results(), &SpaceAnalysisResultsViewModel::phaseChanged);

    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_EQ(phases.count(), 0) << "Return on the box started a scan";
    ASSERT_TRUE(threshold) << "the box went with the results Return cleared";
    QObject *list = threshold->property("popup").value<QObject *>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("visible").toBool(); }))
        << "the list did not open";
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->property("visible").toBool(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window()->activeFocusItem() == threshold; }))
        << describeFocus(window()->activeFocusItem());

    // The page itself holds the keyboard, as a click on its background leaves it: Return is the scan's.
    item("spaceAnalysisResultsView")->forceActiveFocus(Qt::MouseFocusReason);
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return phases.count() > 0; }))
        << "Return elsewhere on the page did not start the scan";
}

// A control pressed from the keyboard that what it opens or closes moves out of the view (the
// diagnosis's details open above their own button) is brought back into view with the keyboard on it.
TEST_F(SpaceKeyboardEndToEndTest, AControlItsOwnPressMovesStaysInView)
{
    // At the window's least height, where the page scrolls.
    window()->resize(window()->width(), window()->minimumHeight());
    ASSERT_TRUE(waitForItem("spaceAnalysisDiagnosisView"));
    ASSERT_TRUE(waitUntilSettled());
    QQuickItem *toggle = itemIn("spaceAnalysisDiagnosisView", "detailToggle");
    ASSERT_TRUE(tabTo(window(), toggle));
    // The page scrolled so that the button stands at the bottom of the view, as Tab from above leaves it.
    QQuickItem *page = toggle->parentItem();
    while (page && !(page->inherits("QQuickFlickable") && page->property("interactive").toBool()))
        page = page->parentItem();
    ASSERT_TRUE(page);
    const qreal bottom = toggle->mapToItem(page->property("contentItem").value<QQuickItem *>(), QPointF(0, toggle->height())).y();
    page->setProperty("contentY", std::max(0.0, bottom + 12 - page->height()));
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_GT(toggle->mapToItem(page, QPointF()).y(), page->height() / 2) << "the page is too short to test this";
    for (const char *press : {"opening the details", "closing them"}) {
        QTest::keyClick(window(), Qt::Key_Space);
        ASSERT_TRUE(waitUntilSettled()) << press;
        EXPECT_EQ(window()->activeFocusItem(), toggle) << press << ": " << describeFocus(window()->activeFocusItem());
        EXPECT_TRUE(wholeInView(toggle)) << press << ": the pressed control is out of view";
    }
}
