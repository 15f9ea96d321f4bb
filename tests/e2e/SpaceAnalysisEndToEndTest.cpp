/*
 * Drives the space-analysis page with clicks and key presses over folders generated in the
 * fixture's home, then checks the outcome in the page's items, in the view models and on disk.
 * Each test chooses common folders, scans them and waits for the results model to reach the phase
 * "finished" before it reads rows or cards. One test walks the result views and clears a second
 * scan, one moves two large files to the trash, and one compares two scans of the same folder
 * through the snapshot history. The trees written during set-up are part of every test's input, so
 * a change to their sizes or names shifts the expected rows and counts.
 */
#include "SpaceAnalysisWindowFixture.h"

#include "AppEnvironment.h"
#include "AppNavigationState.h"
#include "FileTreeBuilder.h"
#include "OperationHistoryPaths.h"
#include "QmlTestHarness.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"
#include "SpaceAnalysisTrashViewModel.h"
#include "SpaceChangeHistoryDocument.h"
#include "TestPictures.h"
#include "TrashTool.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// 62,914,560 bytes: below the default threshold of 100 MiB (104,857,600) and above the lowest one
// of 50 MiB (52,428,800), so the file is absent from the list at first and appears once the
// threshold drops.
constexpr qint64 spaceEndToEndBigFileBytes = 60 * 1024 * 1024;

// The space-analysis page of the real window over a home with generated trees in Downloads and
// Documents, one file of which occupies 60 MiB.
class SpaceAnalysisEndToEndTest : public SpaceAnalysisWindowFixture
{
protected:
    // The trees are written after the base set-up and before the test body, so the first scan of a
    // test already finds them.
    void SetUp() override
    {
        SpaceAnalysisWindowFixture::SetUp();
        const StandardLocations locations = m_home.locations();
        FileTreeBuilder downloads(locations.downloadsDirectory());
        // The big file is made by its allocated size rather than its length, because the test
        // compares its row's allocatedBytes with this constant.
        downloads.allocatedFile(QStringLiteral("影片/旅行.mov"), spaceEndToEndBigFileBytes)
            .fileOfSize(QStringLiteral("影片/预告.mov"), 300'000)
            .fileOfSize(QStringLiteral("压缩/a/b/archive.zip"), 120'000);
        m_bigFile = downloads.path(QStringLiteral("影片/旅行.mov"));
        FileTreeBuilder documents(locations.documentsDirectory());
        // Twelve sibling folders with one file each, of 2,000 to 2,011 bytes, so no two of these
        // files have the same size.
        for (int i = 0; i < 12; ++i)
            documents.fileOfSize(QStringLiteral("项目 %1/说明.txt").arg(i), 2'000 + i);
        documents.fileOfSize(QStringLiteral("报告/2026/季度.pdf"), 80'000);
    }

    bool showsResultItem(const char *name) const { return waitForItem(name); }

    // Full path of the 60 MiB file, compared with the path property of its row in the large-file
    // list.
    QString m_bigFile;
};

TEST_F(SpaceAnalysisEndToEndTest, ChooseFoldersScanWalkTheResultsFindTheBigFileAndClearASecondScan)
{
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("pageSwitch_spaceAnalysis"));
    click(item("pageSwitch_spaceAnalysis"));
    ASSERT_TRUE(waitForItem("commonScopeGrid"));
    ASSERT_TRUE(waitForItem("resultEmptyState"));

    // Downloads and Documents are taken; the home folder is refused, as it holds both.
    for (const QString &name : {u"下载"_qs, u"文稿"_qs})
        clickInView(commonScope(name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scopes()->selectedScopes().size() == 2; }));
    clickInView(commonScope(u"个人文件夹"_qs));
    ASSERT_TRUE(waitForItem("refusalBlock"));
    EXPECT_FALSE(item("refusalMessage")->property("text").toString().isEmpty());
    // A refusal must leave the earlier choice as it was: still the two folders, neither dropped
    // nor replaced.
    EXPECT_EQ(scopes()->selectedScopes().size(), 2);
    savePicture(u"e2e-space-1-refusal.png"_qs);

    // Return starts the scan; the result opens at the overview.
    window()->requestActivate();
    QTest::keyClick(window(), Qt::Key_Return);
    // Leaving "idle" is awaited on its own with the default five seconds, so a Return that started
    // nothing fails here and not after the full minute allowed for the scan.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results()->phaseId() != u"idle"; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results()->phaseId() == u"finished"; }, 60000))
        << results()->phaseId().toStdString();
    ASSERT_TRUE(showsResultItem("capacitySection"));
    EXPECT_TRUE(item("capacityTrack")->isVisible());
    savePicture(u"e2e-space-2-overview.png"_qs);

    clickInView(item("segmentPicker_1"));
    ASSERT_TRUE(showsResultItem("treeSection"));
    // The row is looked up anew at each poll and tested for null first, as it may not have been
    // created when the tree section appears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("treeRow0") && item("treeRow0")->isVisible(); }));
    savePicture(u"e2e-space-3-tree.png"_qs);

    clickInView(item("segmentPicker_2"));
    ASSERT_TRUE(showsResultItem("largeFileSection"));
    // Nothing reaches the default 100 MiB; the 60 MiB file shows at the lowest threshold.
    ASSERT_TRUE(waitForItem("largeFileEmptyText"));
    QQuickItem *threshold = item("thresholdPicker");
    scrollIntoView(threshold);
    // The picker takes the keyboard directly; Home then jumps to its lowest value, 50 * 1024 *
    // 1024 = 52,428,800 bytes.
    threshold->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return results()->largeFileMinimumBytes() == 52'428'800; }));
    ASSERT_TRUE(waitForItem("largeFileRow0"));
    QQuickItem *row = item("largeFileRow0");
    EXPECT_EQ(row->property("path").toString(), m_bigFile);
    // At least, not exactly: a file system may allocate more blocks than the file's length needs.
    EXPECT_GE(row->property("allocatedBytes").toLongLong(), spaceEndToEndBigFileBytes);
    EXPECT_TRUE(item("largeFileSummary")->property("text").toString().startsWith(u"当前筛选下：1 项"_qs));
    savePicture(u"e2e-space-4-large-files.png"_qs);

    // A second scan cleared at once: the empty state returns, and the cleared scan never fills it.
    QQuickItem *start = item("startScan");
    QQuickItem *clear = item("clearResult");
    scrollIntoView(start);
    click(start);
    // Read with no wait after the click, so the phase has to change as part of handling the click
    // itself.
    ASSERT_EQ(results()->phaseId(), u"scanning"_qs);
    scrollIntoView(clear);
    click(clear);
    QList<bool> outcomesShown;
    // Connected after the clear, so earlier signals are not recorded. Each later signal appends
    // whether an outcome is shown at that moment; had the cleared scan still delivered its result,
    // the list would hold a second true.
    QObject::connect(results(), &SpaceAnalysisResultsViewModel::outcomeChanged, window(),
                     [&] { outcomesShown.append(results()->hasOutcome()); });
    ASSERT_TRUE(waitForItem("resultEmptyState"));
    EXPECT_EQ(results()->phaseId(), u"idle"_qs);
    // A further scan queues behind the cleared one on the scanner's serial worker, so when it has
    // finished the cleared one has too: only the further scan's outcome was ever shown.
    results()->startScan(scopes()->selectedScopes());
    // The phase was "idle" just before, so "finished" cannot be left over from the first scan of
    // this test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results()->phaseId() == u"finished"; }, 60000));
    // Counting true entries leaves room for signals that report no outcome: false, true passes,
    // while true, true gives 2 and fails.
    EXPECT_EQ(std::ranges::count(outcomesShown, true), 1);
    EXPECT_TRUE(outcomesShown.last());
    results()->clearResult();
    ASSERT_TRUE(waitForItem("resultEmptyState"));
    EXPECT_FALSE(results()->hasOutcome());
    savePicture(u"e2e-space-5-cleared.png"_qs);
}

// Every file below the application's data folder with its bytes, but for the space-change history
// and its salt, which every finished scan may write, and the health trends, which the overview's
// dashboard records while the window is open.
QMap<QString, QByteArray> applicationDataFiles()
{
    QMap<QString, QByteArray> files;
    // The data folder is taken as the directory that holds the operation history file, so the walk
    // covers the place where a history record would appear.
    const QString folder = QFileInfo(OperationHistoryPaths::standard().historyFilePath).path();
    // Hidden files are asked for explicitly, since QDir::Files alone leaves them out.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        QFile file(walk.next());
        const QString name = QFileInfo(file.fileName()).fileName();
        // The two names are skipped at whatever depth they occur. The slash after system-health
        // limits the third case to that folder's content, so a file whose name merely begins that
        // way is still compared.
        if (name == u"space-change-history.json" || name == u"space-change-salt.txt" ||
            file.fileName().startsWith(folder + u"/system-health/"))
            continue;
        // A file that cannot be opened is kept with empty bytes, so that its appearing or
        // vanishing still changes the map.
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

TEST_F(SpaceAnalysisEndToEndTest, TickTwoLargeFilesAndMoveThemToTheHomesTrashWithoutAConfirmation)
{
    // The trash is later read with a separate command-line tool, so the move is judged by
    // something other than the application. It is looked up first to fail early where it is not
    // installed.
    const QString trashList = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    ASSERT_FALSE(trashList.isEmpty()) << "trash-cli is missing; run scripts/setup";
    // 125,829,120 bytes, above the default threshold of 104,857,600, so both files are listed
    // without touching the picker.
    constexpr qint64 largeBytes = 120 * 1024 * 1024;
    FileTreeBuilder downloads(m_home.locations().downloadsDirectory());
    downloads.allocatedFile(QStringLiteral("大/旅行全片.mov"), largeBytes)
        .allocatedFile(QStringLiteral("大/系统镜像.iso"), largeBytes);
    const QStringList large{downloads.path(QStringLiteral("大/旅行全片.mov")),
                            downloads.path(QStringLiteral("大/系统镜像.iso"))};
    // Taken before the page is opened, so that files written by the ticks or the move show up as a
    // difference at the end.
    const QMap<QString, QByteArray> dataBefore = applicationDataFiles();

    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("pageSwitch_spaceAnalysis"));
    click(item("pageSwitch_spaceAnalysis"));
    ASSERT_TRUE(waitForItem("commonScopeGrid"));
    clickInView(commonScope(u"下载"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scopes()->selectedScopes().size() == 1; }));
    clickInView(item("startScan"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results()->phaseId() == u"finished"; }, 60000))
        << results()->phaseId().toStdString();

    // "大文件" lists the two files above the default 100 MiB, and the panel under them.
    clickInView(item("segmentPicker_2"));
    ASSERT_TRUE(showsResultItem("spaceAnalysisTrashView"));
    ASSERT_TRUE(waitForItem("trashItemRow1"));
    // Rows count from 0, so a third row would be trashItemRow2. The 60 MiB file from the set-up
    // lies in the same folder and must stay below the threshold.
    EXPECT_FALSE(item("trashItemRow2"));
    for (const char *row : {"trashItemRow0", "trashItemRow1"})
        clickInView(itemIn(row, "trashItemTick"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash()->selection().size() == 2; }));
    // Compared as a set: the two files have the same size, and the test does not depend on which
    // of them comes first.
    EXPECT_EQ(trash()->selection(), QSet<QString>(large.cbegin(), large.cend()));
    savePicture(u"e2e-space-6-manual-trash-ticked.png"_qs);

    // No confirmation: the press moves both.
    clickInView(item("trashExecuteButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash()->phaseId() == u"finished"; }, 60000));
    ASSERT_TRUE(waitForItem("trashReceiptSection"));
    EXPECT_TRUE(item("trashReceiptCounts")
                    ->property("text")
                    .toString()
                    .startsWith(u"已移入 2 项 · 未移动 0 项 · "_qs))
        << item("trashReceiptCounts")->property("text").toString().toStdString();
    EXPECT_EQ(trash()->receipt()->movedCount(), 2);
    // The receipt grows the page: the scroll waits for its full height.
    ASSERT_TRUE(waitUntilSettled());
    scrollIntoView(item("trashReceiptSection"));
    savePicture(u"e2e-space-7-manual-trash-receipt.png"_qs);

    const QString listing = runTrashTool(trashList, {});
    for (const QString &path : large) {
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
        // The space before and the line break after the path make the whole end of a line match; a
        // longer path that merely contains this one would not count.
        EXPECT_TRUE(listing.contains(u' ' + path + u'\n')) << listing.toStdString();
        EXPECT_TRUE(
            QFile::exists(m_home.locations().trashDirectory() + u"/files/" + QFileInfo(path).fileName()));
    }
    // A manual move writes no history record and no plan file.
    EXPECT_EQ(applicationDataFiles(), dataBefore);
}

} // namespace

namespace {

// Gives empty bytes when the file cannot be opened, so a failed read shows up in the callers'
// checks of size and content.
QByteArray spaceChangeFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(SpaceAnalysisEndToEndTest, TwoScansOfOneFolderRecordTwoAnonymousSnapshotsAndShowTheGrowth)
{
    SpaceChangeHistoryStore *history = m_app->spaceChangeHistory();
    ASSERT_NE(history, nullptr);
    // The later counts of 1 and 2 are absolute, so the history has to start empty.
    ASSERT_EQ(history->snapshotCount(), 0);
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("pageSwitch_spaceAnalysis"));
    click(item("pageSwitch_spaceAnalysis"));
    ASSERT_TRUE(waitForItem("commonScopeGrid"));
    clickInView(commonScope(u"下载"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scopes()->selectedScopes().size() == 1; }));

    // Before any scan both cards guide; the change card waits for its first record.
    ASSERT_TRUE(waitForItem("spaceAnalysisDiagnosisView"));
    ASSERT_TRUE(waitForItem("spaceAnalysisChangeView"));
    // The presenters are reached as plain QObjects and read by property name. The pointers are
    // kept through both scans, so the views must not replace their presenters in between.
    QObject *change = item("spaceAnalysisChangeView")->property("presenter").value<QObject *>();
    QObject *diagnosis = item("spaceAnalysisDiagnosisView")->property("presenter").value<QObject *>();
    EXPECT_EQ(diagnosis->property("stateTitle").toString(), u"尚未扫描"_qs);
    EXPECT_EQ(change->property("stateTitle").toString(), u"首次记录"_qs);

    // Clicks the start button and returns once the history holds the expected number of snapshots.
    // The ASSERT macros return without a value, which is why the lambda yields void.
    const auto scanOnce = [&](int expectedSnapshots) {
        QQuickItem *start = item("startScan");
        scrollIntoView(start);
        click(start);
        ASSERT_TRUE(QTest::qWaitFor([&] { return results()->phaseId() == u"finished"; }, 60000))
            << results()->phaseId().toStdString();
        // The snapshot is awaited apart from the phase, so it may be recorded after the scan
        // already reads as finished.
        ASSERT_TRUE(QTest::qWaitFor([&] { return history->snapshotCount() == expectedSnapshots; }));
    };
    scanOnce(1);
    EXPECT_EQ(diagnosis->property("stateTitle").toString(), u"扫描完成"_qs);
    // The title stays the same after the first scan: one snapshot has nothing earlier to be
    // compared with.
    EXPECT_EQ(change->property("stateTitle").toString(), u"首次记录"_qs);
    savePicture(u"e2e-space-8-first-record.png"_qs);

    // One more installer in the same folder, then the same scan again.
    FileTreeBuilder(m_home.locations().downloadsDirectory())
        .allocatedFile(QStringLiteral("安装/新工具.dmg"), 4 * 1024 * 1024);
    // The folder now holds 4 MiB (4,194,304 bytes) more than at the first snapshot, all of it in
    // one .dmg file, so the category of installers and archives must have grown.
    scanOnce(2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return change->property("stateTitle").toString() == u"相比上次增长"_qs; }));
    QQuickItem *grown = item("deltaRow_installersAndArchives");
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(grown->isVisible());
    EXPECT_EQ(grown->property("name").toString(), u"安装包与归档"_qs);
    // Just the sign is checked, which keeps the test independent of how the amount is rounded or
    // written.
    EXPECT_TRUE(grown->property("value").toString().startsWith(u"+"_qs));
    scrollIntoView(item("spaceAnalysisChangeView"));
    savePicture(u"e2e-space-9-growth.png"_qs);

    // The history holds the two snapshots and nothing that names the folder or its files.
    const QString folder = m_home.locations().mireluneDataDirectory();
    const QByteArray stored = spaceChangeFileBytes(folder + u"/space-change-history.json");
    const auto snapshots = SpaceChangeHistoryDocument::decoded(stored);
    ASSERT_TRUE(snapshots);
    // Two decoded snapshots also give the searches below their meaning: in an empty file no name
    // would be found either.
    EXPECT_EQ(snapshots->size(), 2);
    const QString downloads = m_home.locations().downloadsDirectory();
    for (const QString &named : QStringList{downloads, QFileInfo(downloads).fileName(), u"旅行.mov"_qs,
                                            u"新工具.dmg"_qs, u"影片"_qs, u"安装"_qs, m_home.path()}) {
        EXPECT_FALSE(stored.contains(named.toUtf8())) << named.toStdString();
    }
    const QByteArray salt = spaceChangeFileBytes(folder + u"/space-change-salt.txt");
    // 64 bytes of salt and the closing line break.
    EXPECT_EQ(salt.size(), 65);
    EXPECT_TRUE(salt.endsWith('\n'));
}
