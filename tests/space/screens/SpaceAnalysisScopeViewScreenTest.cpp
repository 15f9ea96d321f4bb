/*
 * Clicks and types through the column where folders are chosen for a scan, and checks its buttons,
 * texts, spoken descriptions and the scans it starts. SpaceScopeViewHarness joins the view to the
 * scope model, which holds the chosen folders, and to the results model, which hands them to a
 * scanner that ends a scan only when a test calls finish(). Folders come from the candidate
 * buttons, a scripted chooser or, in two tests, the native one. Scans are numbered from 0 in the
 * order they start, and later steps build on the state left by earlier ones.
 */
#include "NativeSpaceAnalysisDirectoryChooser.h"
#include "SpaceAnalysisScopePresenter.h"
#include "SpaceScopeViewHarness.h"
#include "Symbols.h"

#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "FakeFileChooserPortal.h"
#include "PrivateSessionBus.h"
#include "SpaceAnalysisOutcomeBuilder.h"
#include "WidgetScreenSupport.h"

#include <QPointer>
#include <QQuickWindow>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The candidate buttons are numbered by position: 1 is Downloads, 2 Documents and 3 the Desktop,
// which the harness's home does not contain.
const QString commonDownloads = QStringLiteral("commonScope_1");
const QString commonDesktop = QStringLiteral("commonScope_3");

QString scopeViewWarnings(const SpaceScopeViewHarness &screen)
{
    // Empty when nothing was logged, so the tests use the same text as the condition and as the
    // failure message.
    return screen.warnings().join(u'\n');
}

// The refusal block shown now, or null.
QQuickItem *shownRefusal(const SpaceScopeViewHarness &screen)
{
    // A block that exists but is hidden counts as no refusal, so callers need only one null check.
    QQuickItem *block = QmlTestHarness::findItem(screen.view(), QStringLiteral("refusalBlock"));
    return block && block->isVisible() ? block : nullptr;
}

// Chooses Downloads and Documents with their buttons and starts a scan with the start button.
void startDownloadsAndDocuments(SpaceScopeViewHarness &screen)
{
    // A failed ASSERT returns from this helper only. Callers wrap it in ASSERT_NO_FATAL_FAILURE,
    // so that the test stops too instead of reading calls[0] of an empty list.
    ASSERT_TRUE(screen.view());
    screen.click(screen.item(commonDownloads));
    screen.click(screen.item(u"commonScope_2"_qs));
    screen.click(screen.item(u"startScan"_qs));
    ASSERT_EQ(screen.scanner->calls.size(), 1u);
}

} // namespace

TEST(SpaceScopeViewScreen, EachPhaseEnablesExactlyItsControls)
{
    ChineseLocale chinese;
    SpaceScopeViewHarness screen;
    // One action and the state expected after it: whether the four buttons are enabled, whether
    // the scanning indicator is shown, and how the spoken descriptions of three buttons end.
    struct Row
    {
        const char *phase;
        std::function<void()> step;
        bool clearAll, start, cancel, clearResult, indicator;
        const char16_t *startValue, *cancelValue, *clearResultValue;
    };
    // The rows run in order on one screen, each going on from where the last one stopped, so a row
    // cannot be moved or left out alone. The folder chosen in the second row stays chosen to the
    // end, which is why the start button is off again only during the scan.
    const Row rows[]{
        {"nothing chosen", [] {}, false, false, false, false, false, u"尚未选择任何范围",
         u"当前没有进行中的扫描", u"没有可清除的结果"},
        {"a folder chosen", [&] { screen.click(screen.item(commonDownloads)); }, true, true, false, false,
         false, u"将只读扫描 1 个范围", u"当前没有进行中的扫描", u"没有可清除的结果"},
        {"scanning", [&] { screen.click(screen.item(u"startScan"_qs)); }, true, false, true, true, true,
         u"将只读扫描 1 个范围", u"扫描进行中", u"没有可清除的结果"},
        // Cancelling only asks: the scan runs on until its task ends.
        {"cancel asked", [&] { screen.click(screen.item(u"cancelScan"_qs)); }, true, false, true, true, true,
         u"将只读扫描 1 个范围", u"扫描进行中", u"没有可清除的结果"},
        {"cancelled with its partial result",
         [&] {
             // Index 0 is the first scan. The row for "finished" starts another one and therefore
             // ends index 1.
             screen.scanner->finish(0,
                                    SpaceAnalysisOutcomeBuilder().scope(screen.home()).cancelled().build());
             EXPECT_TRUE(QTest::qWaitFor([&] { return screen.results->phaseId() == u"cancelled"; }));
         },
         true, true, false, true, false, u"将只读扫描 1 个范围", u"当前没有进行中的扫描",
         u"只清除当前会话中的结果数据"},
        {"result cleared", [&] { screen.click(screen.item(u"clearResult"_qs)); }, true, true, false, false,
         false, u"将只读扫描 1 个范围", u"当前没有进行中的扫描", u"没有可清除的结果"},
        {"finished",
         [&] {
             screen.click(screen.item(u"startScan"_qs));
             screen.scanner->finish(1, SpaceAnalysisOutcomeBuilder().scope(screen.home()).build());
             EXPECT_TRUE(QTest::qWaitFor([&] { return screen.results->phaseId() == u"finished"; }));
         },
         true, true, false, true, false, u"将只读扫描 1 个范围", u"当前没有进行中的扫描",
         u"只清除当前会话中的结果数据"},
    };

    ASSERT_TRUE(screen.view());
    EXPECT_FALSE(screen.item(u"boundaryExplanation"_qs)->property("isExpanded").toBool());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.phase);
        row.step();
        EXPECT_EQ(screen.enabled(u"clearAllScopes"_qs), row.clearAll);
        EXPECT_EQ(screen.enabled(u"startScan"_qs), row.start);
        EXPECT_EQ(screen.enabled(u"cancelScan"_qs), row.cancel);
        EXPECT_EQ(screen.enabled(u"clearResult"_qs), row.clearResult);
        EXPECT_EQ(screen.shown(u"scanningIndicator"_qs), row.indicator);
        // These buttons only change the list of folders, so they stay enabled in every phase, even
        // during a scan.
        for (const QString &never : {u"commonScope_0"_qs, commonDesktop, u"chooseOtherDirectories"_qs})
            EXPECT_TRUE(screen.enabled(never)) << never.toStdString();
        EXPECT_TRUE(screen.description(u"startScan"_qs).endsWith(QString::fromUtf16(row.startValue)));
        EXPECT_TRUE(screen.description(u"cancelScan"_qs).endsWith(QString::fromUtf16(row.cancelValue)));
        EXPECT_TRUE(screen.description(u"clearResult"_qs).endsWith(QString::fromUtf16(row.clearResultValue)));
    }
    // Two scans in all: the first keeps its cancelled mark after it has ended, and the second got
    // exactly the folders that are still selected.
    ASSERT_EQ(screen.scanner->calls.size(), 2u);
    EXPECT_TRUE(screen.scanner->calls[0].cancellation.isCancelled());
    EXPECT_EQ(screen.scanner->calls[1].scopes, screen.scopes->selectedScopes());
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

TEST(SpaceScopeViewScreen, ReturnStartsAScanOnlyWhileTheStartButtonIsEnabled)
{
    SpaceScopeViewHarness screen;
    ASSERT_TRUE(screen.view());
    screen.pressReturn();
    EXPECT_TRUE(screen.scanner->calls.empty()) << "no folder chosen";

    screen.click(screen.item(commonDownloads));
    auto *view = qobject_cast<QQuickItem *>(screen.view());
    // A folder is chosen by now, so the start button itself would allow a scan; hiding the page is
    // the only thing that holds Return back here.
    view->setVisible(false);
    screen.pressReturn();
    EXPECT_TRUE(screen.scanner->calls.empty()) << "the page is not shown";
    view->setVisible(true);

    screen.pressReturn();
    ASSERT_EQ(screen.scanner->calls.size(), 1u);
    EXPECT_EQ(screen.scanner->calls[0].scopes, screen.scopes->selectedScopes());
    EXPECT_EQ(screen.results->phaseId(), u"scanning");

    screen.pressReturn();
    EXPECT_EQ(screen.scanner->calls.size(), 1u) << "a scan is running";
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

TEST(SpaceScopeViewScreen, EveryRefusalGetsAFreshBlockUntilTheListChanges)
{
    SpaceScopeViewHarness screen;
    ASSERT_TRUE(screen.view());
    EXPECT_FALSE(shownRefusal(screen));

    // The Desktop does not exist in this home.
    screen.click(screen.item(commonDesktop));
    // A QPointer turns null when its item is destroyed. That shows further down that a repeated
    // refusal builds a new block and does not just rewrite the old one.
    QPointer<QQuickItem> first = shownRefusal(screen);
    ASSERT_TRUE(first);
    const QString message = screen.scopes->rejectionMessage();
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(QmlTestHarness::findItem(first, u"refusalMessage"_qs)->property("text").toString(), message);
    EXPECT_EQ(first->property("revision").toULongLong(), 1u);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(first);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), u"范围校验失败：" + message);
    EXPECT_TRUE(spoken->text(QAccessible::Description).endsWith(u"未加入"));
    screen.savePicture(u"space-scope-refusal.png"_qs);

    // The same refusal again replaces the block.
    screen.click(screen.item(commonDesktop));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    QQuickItem *second = shownRefusal(screen);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->property("revision").toULongLong(), 2u);

    // A duplicate is refused too and leaves the list as it was.
    screen.click(screen.item(commonDownloads));
    EXPECT_FALSE(shownRefusal(screen)) << "an accepted folder clears the refusal";
    screen.click(screen.item(commonDownloads));
    EXPECT_EQ(screen.scopePaths(), QStringList{screen.home() + u"/Downloads"});
    ASSERT_TRUE(shownRefusal(screen));
    EXPECT_EQ(shownRefusal(screen)->property("revision").toULongLong(), 3u);

    // Removing a folder clears it as well, and so does "清空全部".
    screen.click(screen.rowItem(0, u"removeScope"_qs));
    EXPECT_TRUE(screen.scopePaths().isEmpty());
    EXPECT_FALSE(shownRefusal(screen));
    screen.click(screen.item(commonDesktop));
    ASSERT_TRUE(shownRefusal(screen));
    screen.click(screen.item(u"clearAllScopes"_qs));
    EXPECT_TRUE(shownRefusal(screen)) << "清空全部 is off without folders";
    screen.click(screen.item(commonDownloads));
    screen.click(screen.item(commonDesktop));
    screen.click(screen.item(u"clearAllScopes"_qs));
    EXPECT_FALSE(shownRefusal(screen));
    // Five refusals raised it: the Desktop twice, Downloads as a duplicate, then the Desktop twice
    // more. Accepting, removing and clearing folders took the block away without changing the
    // number.
    EXPECT_EQ(screen.scopes->feedbackRevision(), 5u) << "clearing raises no revision";
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

TEST(SpaceScopeViewScreen, ClearingTheListLeavesARunningScanAlone)
{
    SpaceScopeViewHarness screen;
    ASSERT_NO_FATAL_FAILURE(startDownloadsAndDocuments(screen));

    screen.click(screen.item(u"clearAllScopes"_qs));
    EXPECT_TRUE(screen.scopePaths().isEmpty());
    EXPECT_EQ(screen.results->phaseId(), u"scanning");
    EXPECT_FALSE(screen.scanner->calls[0].cancellation.isCancelled());
    // The running scan keeps the two folders it was given, independent of the list that was just
    // emptied.
    EXPECT_EQ(screen.scanner->calls[0].scopes.size(), 2);
    EXPECT_TRUE(screen.enabled(u"cancelScan"_qs));
    EXPECT_EQ(screen.text(u"targetLine"_qs).toStdString(), "将扫描：尚未选择范围")
        << "the line shows the new list at once";
    EXPECT_TRUE(screen.shown(u"emptyScopeBlock"_qs));
    EXPECT_FALSE(screen.shown(u"selectedScopeList"_qs));

    screen.scanner->finish(0, SpaceAnalysisOutcomeBuilder().scope(screen.home() + u"/Downloads").build());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.results->phaseId() == u"finished"; }));
    EXPECT_FALSE(screen.enabled(u"startScan"_qs)) << "no folder is chosen";
    EXPECT_TRUE(screen.enabled(u"clearResult"_qs));
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

TEST(SpaceScopeViewScreen, TheProgressLineWaitsForTheFirstReportThenShowsItsFiveValues)
{
    ChineseLocale chinese;
    SpaceScopeViewHarness screen;
    ASSERT_NO_FATAL_FAILURE(startDownloadsAndDocuments(screen));
    EXPECT_TRUE(screen.shown(u"progressLine"_qs));
    EXPECT_EQ(screen.text(u"progressLine"_qs).toStdString(), "正在准备扫描");
    screen.savePicture(u"space-scope-scanning.png"_qs);

    // In order: the root's name, scopes done, scopes in total, entries inspected, bytes counted,
    // and a sixth value that does not appear in the line. The 1,250,000 bytes are 1.25 MB and are
    // shown as 1.3 MB.
    screen.scanner->calls[0].progress({u"下载"_qs, 1, 2, 12'345, 1'250'000, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.results->progress().has_value(); }));
    const QString reported = u"当前范围 下载 · 已完成 1/2 · 已检查 12,345 项 · 已统计 1.3 MB"_qs;
    EXPECT_EQ(screen.text(u"progressLine"_qs).toStdString(), reported.toStdString());
    EXPECT_TRUE(screen.description(u"scanningIndicator"_qs).endsWith(reported));

    // A root named like a placeholder stays as it is.
    screen.scanner->calls[0].progress({u"%1 <b>x"_qs, 1, 2, 7, 0, 0});
    // A progress value is present since the first report, so has_value() would pass at once.
    // Waiting for the count of 7 tells the second report from the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.results->progress()->inspectedEntryCount == 7; }));
    EXPECT_EQ(screen.text(u"progressLine"_qs).toStdString(),
              "当前范围 %1 <b>x · 已完成 1/2 · 已检查 7 项 · 已统计 0 KB");
    WidgetScreenSupport::expectOnlyPlainText(screen.view());
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

TEST(SpaceScopeViewScreen, TheTargetLineAndRowsShowTheChosenFoldersAsTheyAre)
{
    SpaceScopeViewHarness screen;
    ASSERT_TRUE(screen.view());
    EXPECT_EQ(screen.text(u"targetLine"_qs).toStdString(), "将扫描：尚未选择范围");
    EXPECT_EQ(screen.text(u"scopeCountLine"_qs).toStdString(), "当前会话共 0 个范围");
    screen.savePicture(u"space-scope-empty.png"_qs);

    screen.files.directory(QStringLiteral("pick/<b>x"));
    // The scripted answer has to be queued before the click that asks for it. The folder is really
    // created on disk, and its name looks like markup, so any text that rendered it would lose the
    // tag.
    screen.scripted->script.push_back(SpaceAnalysisDirectoryChoice::chosen({screen.url(u"pick/<b>x"_qs)}));
    screen.click(screen.item(commonDownloads));
    screen.click(screen.item(u"chooseOtherDirectories"_qs));
    ASSERT_EQ(screen.scopes->selectedScopes().size(), 2);
    EXPECT_EQ(screen.text(u"targetLine"_qs).toStdString(), "将扫描：下载、<b>x");
    EXPECT_EQ(screen.text(u"scopeCountLine"_qs).toStdString(), "当前会话共 2 个范围");
    EXPECT_TRUE(screen.description(u"chooseOtherDirectories"_qs).endsWith(u"当前已选择 2 个范围"));
    EXPECT_TRUE(screen.description(u"clearAllScopes"_qs).endsWith(u"将移除 2 个范围"));

    // Rows follow the order of choice, so index 1 is the folder that came from the chooser after
    // Downloads.
    QQuickItem *name = screen.rowItem(1, u"scopeName"_qs);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString().toStdString(), "<b>x");
    EXPECT_EQ(screen.rowItem(1, u"scopePath"_qs)->property("text").toString(),
              screen.files.path(u"pick/<b>x"_qs));
    const QStringList broken = AccessibleTree::problems(qobject_cast<QQuickItem *>(screen.view()));
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
    QAccessibleInterface *remove =
        QAccessible::queryAccessibleInterface(screen.rowItem(1, u"removeScope"_qs));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->text(QAccessible::Name).toStdString(), "移除空间分析范围：<b>x");
    EXPECT_TRUE(remove->text(QAccessible::Description)
                    .endsWith(u"路径 " + screen.files.path(u"pick/<b>x"_qs) + u"，来源 自选目录"));
    WidgetScreenSupport::expectOnlyPlainText(screen.view());
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

TEST(SpaceScopeViewScreen, ACandidateReadsAsChosenWhicheverWayItsFolderCameIn)
{
    SpaceScopeViewHarness screen;
    ASSERT_TRUE(screen.view());
    EXPECT_TRUE(screen.description(commonDownloads).endsWith(u"尚未选择"));

    screen.scripted->script.push_back(
        SpaceAnalysisDirectoryChoice::chosen({screen.url(u"home/Downloads"_qs)}));
    screen.click(screen.item(u"chooseOtherDirectories"_qs));
    // The folder came from the chooser and its candidate button was never clicked, yet the button
    // reads as chosen: the path decides, not the way it was added.
    ASSERT_EQ(screen.scopePaths(), QStringList{screen.home() + u"/Downloads"});
    EXPECT_TRUE(screen.description(commonDownloads).endsWith(u"已在范围中"));
    EXPECT_TRUE(screen.description(u"commonScope_2"_qs).endsWith(u"尚未选择"));
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

TEST(SpaceScopePresenter, ACandidateCountsAsChosenOnlyForTheSameText)
{
    SpaceScopeViewHarness screen;
    // Two spellings of one name: U+00E9 is a single character, while e followed by U+0301 needs
    // two for the same letter. Only the composed form is created and chosen.
    const QString composed = screen.home() + u"/Caf\u00e9"_qs;
    const QString decomposed = screen.home() + u"/Cafe\u0301"_qs;
    screen.files.directory(QStringLiteral("home/Caf\u00e9"));
    screen.scripted->script.push_back(SpaceAnalysisDirectoryChoice::chosen({QUrl::fromLocalFile(composed)}));
    screen.scopes->chooseOtherDirectories();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.scopes->scopeCount() == 1; }));

    SpaceAnalysisScopePresenter presenter;
    presenter.setScopeModel(screen.scopes.get());
    // Paths that differ only in Unicode form count as the same. A trailing slash, a ./ inside or
    // another letter case makes a different text and reads as not chosen, although the first two
    // lead to the same folder on disk.
    const struct
    {
        QString path;
        const char16_t *value;
    } cases[]{
        {composed, u"已在范围中"},
        {decomposed, u"已在范围中"},
        {composed + u'/', u"尚未选择"},
        {screen.home() + u"/./Caf\u00e9"_qs, u"尚未选择"},
        {screen.home() + u"/caf\u00e9"_qs, u"尚未选择"},
    };
    for (const auto &row : cases)
        EXPECT_EQ(presenter.candidateValue(row.path), QString::fromUtf16(row.value))
            << row.path.toStdString();
}

// Where no desktop portal answers, the column's own chooser: the message above the folder list,
// folders ticked in more than one folder and taken in one choice; cancel changes nothing.
TEST(SpaceScopeViewScreen, WithoutAPortalTheOwnChooserTakesSeveralFoldersAtOnce)
{
    // A connection taken by a name that was never registered is not connected, so no portal can
    // answer and the chooser shows its own dialog. The result does not depend on the desktop the
    // test runs on.
    auto chooser = std::make_shared<NativeSpaceAnalysisDirectoryChooser>(QDBusConnection(u"no-desktop-bus"_qs));
    SpaceScopeViewHarness screen(chooser, chooser.get(), QSize(900, 1000));
    ASSERT_TRUE(screen.view());
    screen.files.directory(u"home/Music"_qs).directory(u"home/Documents/Projects"_qs).directory(u"home/.hidden"_qs);
    // Rows are numbered without gaps from 0, so the first number that finds no item ends the
    // search. Without a matching name the result is null.
    const auto rowNamed = [&](const QString &name) -> QQuickItem * {
        for (int index = 0; QQuickItem *row = screen.windowItem(u"folderChooserRow%1"_qs.arg(index)); ++index) {
            if (row->property("modelData").toMap().value(u"name"_qs).toString() == name)
                return row;
        }
        return nullptr;
    };
    // Waits until the listing has exactly these names in this order, which also shows that a move
    // to another folder is complete.
    const auto listed = [&](const QStringList &names) {
        return QTest::qWaitFor([&] {
            QStringList found;
            for (int index = 0; QQuickItem *row = screen.windowItem(u"folderChooserRow%1"_qs.arg(index)); ++index)
                found.append(row->property("modelData").toMap().value(u"name"_qs).toString());
            return found == names;
        });
    };
    const auto text = [&](const char *name) {
        QQuickItem *found = screen.windowItem(QString::fromLatin1(name));
        return found ? found->property("text").toString() : QString();
    };

    screen.click(screen.item(u"chooseOtherDirectories"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.windowItem(u"folderChooserTitle"_qs) && screen.windowItem(u"folderChooserTitle"_qs)->isVisible(); }));
    EXPECT_TRUE(screen.scopes->isChoosingDirectories());
    EXPECT_EQ(text("folderChooserTitle"), u"选择空间分析范围");
    EXPECT_EQ(text("folderChooserMessage"), u"选择一个或多个目录；本轮只保存范围，不会开始扫描。");
    EXPECT_LT(screen.windowItem(u"folderChooserMessage"_qs)->mapToScene(QPointF()).y(),
              screen.windowItem(u"folderChooserList"_qs)->mapToScene(QPointF()).y());
    ASSERT_TRUE(listed({u"Documents"_qs, u"Downloads"_qs, u"Music"_qs})) << "folders only, hidden ones left out";
    EXPECT_EQ(text("folderChooserPath"), screen.home());
    EXPECT_FALSE(screen.windowItem(u"folderChooserAccept"_qs)->isEnabled());

    // Two folders here and one inside Documents, in one choice.
    screen.click(rowNamed(u"Downloads"_qs));
    screen.click(rowNamed(u"Music"_qs));
    screen.click(QmlTestHarness::findItem(rowNamed(u"Documents"_qs), u"folderChooserOpen"_qs));
    ASSERT_TRUE(listed({u"Projects"_qs}));
    EXPECT_EQ(text("folderChooserPath"), screen.home() + u"/Documents");
    // Ticks outlast a change of folder: Downloads and Music were ticked in the home folder, and
    // Projects inside Documents makes three. Documents itself was only opened, so it is not
    // counted.
    screen.click(QmlTestHarness::findItem(rowNamed(u"Projects"_qs), u"folderChooserTick"_qs));
    EXPECT_EQ(text("folderChooserSelection"), u"已勾选 3 个目录");
    EXPECT_TRUE(rowNamed(u"Projects"_qs)->property("selected").toBool());
    const QStringList problems = AccessibleTree::problems(screen.window()->contentItem());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    screen.savePicture(u"space-scope-own-folder-chooser.png"_qs);

    screen.click(screen.windowItem(u"folderChooserAccept"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.scopes->isChoosingDirectories(); }));
    // The scopes come in the order in which the folders were ticked.
    EXPECT_EQ(screen.scopePaths(), (QStringList{screen.home() + u"/Downloads", screen.home() + u"/Music",
                                                screen.home() + u"/Documents/Projects"}));
    EXPECT_FALSE(screen.windowItem(u"folderChooserTitle"_qs)->isVisible());

    // Opened again it starts afresh at home; a typed path, up and home move it; Escape changes nothing.
    screen.click(screen.item(u"chooseOtherDirectories"_qs));
    ASSERT_TRUE(listed({u"Documents"_qs, u"Downloads"_qs, u"Music"_qs}));
    EXPECT_EQ(text("folderChooserSelection"), u"尚未勾选目录");
    // This tick is never accepted. Escape at the end drops it, so the list still has the three
    // folders of the first choice.
    screen.click(rowNamed(u"Documents"_qs));
    const auto typePath = [&](const QString &typed) {
        screen.windowItem(u"folderChooserPath"_qs)->forceActiveFocus();
        // Ctrl+A selects the old path so that the typed one replaces it, and Return confirms. The
        // characters are sent as Latin-1, so this helper suits only paths without others;
        // toLatin1() turns those into 0.
        QTest::keyClick(screen.window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : typed)
            QTest::keyClick(screen.window(), character.toLatin1());
        QTest::keyClick(screen.window(), Qt::Key_Return);
    };
    typePath(screen.home() + u"/Documents/Projects");
    // Projects has no folders inside, so an empty listing shows that the typed path was opened.
    // One step up then leads back to Documents.
    ASSERT_TRUE(listed({}));
    screen.click(screen.windowItem(u"folderChooserUp"_qs));
    ASSERT_TRUE(listed({u"Projects"_qs}));
    typePath(u"relative/path"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text("folderChooserProblem").isEmpty(); }));
    EXPECT_TRUE(listed({u"Projects"_qs})) << "a path that cannot be listed keeps the listing";
    screen.click(screen.windowItem(u"folderChooserHome"_qs));
    ASSERT_TRUE(listed({u"Documents"_qs, u"Downloads"_qs, u"Music"_qs}));
    QTest::keyClick(screen.window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.scopes->isChoosingDirectories(); }));
    EXPECT_EQ(screen.scopePaths().size(), 3);
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

// Where the desktop portal answers, its chooser is asked for folders, several at once; the column
// shows the message while the portal's dialog is open.
TEST(SpaceScopeViewScreen, ThePortalChoosesSeveralFoldersAtOnceWhileTheColumnShowsTheMessage)
{
    // The test has a bus of its own, so a portal of the real desktop cannot answer. The fake
    // portal is set up before the chooser connects, which lets the chooser find it on the first
    // request.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeFileChooserPortal portal(bus);
    auto chooser = std::make_shared<NativeSpaceAnalysisDirectoryChooser>(bus.connect(u"application"_qs));
    SpaceScopeViewHarness screen(chooser, chooser.get(), QSize(340, 1000));
    ASSERT_TRUE(screen.view());
    screen.files.directory(u"home/Music"_qs);

    screen.click(screen.item(u"chooseOtherDirectories"_qs));
    // The request travels over D-Bus, so this wait gets ten seconds instead of the default five.
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shown(u"portalChooserMessage"_qs); }));
    EXPECT_EQ(screen.text(u"portalChooserMessage"_qs), u"选择一个或多个目录；本轮只保存范围，不会开始扫描。");
    EXPECT_EQ(portal.title, u"选择空间分析范围");
    EXPECT_TRUE(portal.options.value(u"directory"_qs).toBool());
    EXPECT_TRUE(portal.options.value(u"multiple"_qs).toBool());
    // The own chooser may not have been created at all, so a missing title counts the same as a
    // hidden one.
    QQuickItem *ownTitle = screen.windowItem(u"folderChooserTitle"_qs);
    EXPECT_TRUE(!ownTitle || !ownTitle->isVisible()) << "the own chooser is not shown";
    screen.savePicture(u"space-scope-portal-chooser.png"_qs);

    // In the portal protocol 0 means success and 1 a cancel by the user, and folders are passed as
    // URI strings. Their order here becomes the order of the scopes.
    portal.respond(0, {screen.url(u"home/Downloads"_qs).toString(), screen.url(u"home/Documents"_qs).toString(),
                       screen.url(u"home/Music"_qs).toString()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.scopes->isChoosingDirectories(); }, 10000));
    EXPECT_EQ(screen.scopePaths(), (QStringList{screen.home() + u"/Downloads", screen.home() + u"/Documents",
                                                screen.home() + u"/Music"}));
    EXPECT_FALSE(screen.shown(u"portalChooserMessage"_qs));
    screen.savePicture(u"space-scope-portal-chosen.png"_qs);

    // A cancel in the portal changes nothing.
    screen.click(screen.item(u"chooseOtherDirectories"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == 2; }, 10000));
    portal.respond(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.scopes->isChoosingDirectories(); }, 10000));
    EXPECT_EQ(screen.scopePaths().size(), 3);
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}

TEST(SpaceScopeViewSymbols, EverySymbolOfTheColumnHasAGlyph)
{
    // The names are listed by hand, so a symbol newly used in the column is covered only once it
    // is added here.
    for (const char *name : {"chart.bar.doc.horizontal", "folder.badge.plus", "exclamationmark.triangle.fill",
                             "folder", "folder.fill", "minus.circle", "play.circle", "stop.circle",
                             "trash.slash", "scope", "checkmark.shield.fill", "nosign"})
        EXPECT_TRUE(Symbols::isKnown(QString::fromLatin1(name))) << name;
}

TEST(SpaceScopeViewScreen, LongPathsAndManyFoldersStayWithinTheirRoom)
{
    SpaceScopeViewHarness screen;
    ASSERT_TRUE(screen.view());
    // Each of the three names has 60 characters of 3 bytes in UTF-8, which makes 180 and stays
    // below the 255 bytes that common Linux file systems allow for one name. Together they are
    // long enough to wrap past two lines.
    const QString deep = u"pick/"_qs + QString(60, u'长') + u'/' + QString(60, u'路') + u'/' + QString(60, u'径');
    screen.files.directory(deep).directory(u"pick/b"_qs).directory(u"pick/c"_qs).directory(u"pick/d"_qs);
    screen.scripted->script.push_back(SpaceAnalysisDirectoryChoice::chosen(
        {screen.url(deep), screen.url(u"pick/b"_qs), screen.url(u"pick/c"_qs), screen.url(u"pick/d"_qs)}));
    screen.click(screen.item(u"chooseOtherDirectories"_qs));
    ASSERT_EQ(screen.scopes->scopeCount(), 4);

    QQuickItem *path = screen.rowItem(0, u"scopePath"_qs);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->property("text").toString(), screen.files.path(deep)) << "cut on screen, whole when selected";
    EXPECT_TRUE(path->property("selectByMouse").toBool());
    EXPECT_GT(path->property("lineCount").toInt(), 2);
    // The text wraps to more than two lines while the field is at most two lines high. Rounding up
    // allows for a line height that is not a whole number.
    EXPECT_LE(path->height(), std::ceil(2 * path->property("lineHeight").toReal()));

    QQuickItem *list = screen.item(u"selectedScopeList"_qs);
    // The list stops growing at 176 points. With four folders its content is taller than that, so
    // the rest is reached by scrolling and the controls around it keep their room.
    EXPECT_EQ(list->height(), 176);
    EXPECT_GT(list->property("contentHeight").toReal(), 176) << "the rest scrolls";
    screen.savePicture(u"space-scope-many.png"_qs);
    EXPECT_TRUE(scopeViewWarnings(screen).isEmpty()) << scopeViewWarnings(screen).toStdString();
}
