/*
 * Exercises TrashCleanupExecutor from a list of cleanup candidates to the report it returns, and
 * in several tests on to the receipt built from that report. The fixture creates real files in a
 * temporary home, and each run goes either through an injected mover that can be told to fail or
 * through a mover that renames files into that home's Trash. Candidates are recorded while the
 * files are untouched, and changes come afterwards, either before the run or from hooks inside the
 * move, so a test can fix what the executor finds at that moment. Reports are then compared item
 * by item in plan order: status, reason code, exact reason text and bytes. Progress and
 * cancellation are observed through a handler and a token passed to the same run.
 */
#include "TrashCleanupExecutor.h"

#include "CleanupExecutionFixture.h"
#include "FileFacts.h"
#include "FileTreeBuilder.h"
#include "FixedClock.h"
#include "InjectedTrashMover.h"
#include "LogCapture.h"
#include "RecordedCandidates.h"
#include "SystemTrashMover.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/stat.h>

using Status = ExecutionReceiptItemStatus;
using Code = ExecutionResultReasonCode;
using namespace CleanupExecutionFixture;

namespace {

// Stands where a progress record otherwise carries a path: the first record is sent before any
// item has been handled, so there is no path to show yet.
const QString reviewing = QStringLiteral("正在复核所选文件");
const QString movedText = QStringLiteral("已通过执行前安全复验并移入废纸篓。");

// Members are initialised in the order they are declared, and that order matters: locations is
// read from home, and caches is rooted in a directory taken from locations. Destruction runs in
// reverse, so home outlives the members that point into it.
class TrashCleanupExecutorTest : public testing::Test
{
protected:
    // Creates the files and records each one straight away, so the recorded snapshot matches the
    // disk until a test changes something. A call with "batch" and 60 gives batch/file-0.cache to
    // batch/file-59.cache, and list position k always belongs to file-k, which the tests rely on
    // when they index reports by position.
    QList<CleanupFileCandidate> filesIn(const QString &folder, int count)
    {
        QList<CleanupFileCandidate> candidates;
        for (int i = 0; i < count; ++i) {
            const QString relative = folder + u"/file-" + QString::number(i) + u".cache";
            // The length is i + 1 bytes, so file-0 holds one byte and no file is empty.
            caches.file(relative, QByteArray(i + 1, 'c'));
            candidates.append(RecordedCandidates::cleanupFile(caches.root(), caches.path(relative)));
        }
        return candidates;
    }

    TemporaryHome home;
    StandardLocations locations = home.locations();
    FileTreeBuilder caches{locations.userCachesDirectory()};
    // Time stands still during a run, which is why the start and finish of a report can both be
    // compared with clock.now().
    FixedClock clock;
    // Shared ownership lets a test keep configuring the mover, for example with setFailure, while
    // the executor holds the same object.
    std::shared_ptr<InjectedTrashMover> injected = std::make_shared<InjectedTrashMover>();
};

} // namespace

TEST_F(TrashCleanupExecutorTest, TheAllowedRootsAreTheFourCleanupLocationsInTheirOrder)
{
    // The four paths are different so that a mix-up would show: the expected roots derive from the
    // first one, and the data, cache and config paths appear in none of them.
    const StandardLocations usersHome(QStringLiteral("/Users/a"), QStringLiteral("/Users/a/data"),
                                      QStringLiteral("/Users/a/cache"), QStringLiteral("/Users/a/config"));
    EXPECT_EQ(
        TrashCleanupExecutor::defaultAllowedRoots(usersHome),
        (QStringList{u"/Users/a/Library/Caches"_qs, u"/Users/a/Library/Logs"_qs,
                     u"/Users/a/Library/Application Support/CrashReporter"_qs, u"/Users/a/Downloads"_qs}));
    // Built from the locations alone to pin the defaults: a batch of 25 and the default roots.
    const TrashCleanupExecutor executor(locations);
    EXPECT_EQ(executor.progressBatchSize(), 25);
    const QStringList roots = TrashCleanupExecutor::defaultAllowedRoots(locations);
    // The executor exposes its roots as a set, so order can only be checked on the list above;
    // here only membership counts.
    EXPECT_EQ(executor.allowedRootPaths(), QSet<QString>(roots.cbegin(), roots.cend()));
}

// An empty plan still sends the opening progress record, with every count at zero, and does not
// send a second one for the end.
TEST_F(TrashCleanupExecutorTest, AnEmptyPlanReportsOnceAndDoesNothing)
{
    TrashCleanupExecutor executor(locations, 25, injected, clock.clock());
    ProgressLog log;
    const CleanupExecutionReport report = runToEnd(executor, {}, {}, log.handler());
    EXPECT_EQ(log.records(),
              QList<CleanupExecutionProgress>{(CleanupExecutionProgress{reviewing, 0, 0, 0, 0})});
    EXPECT_EQ(report.requestedCount, 0);
    EXPECT_EQ(report.movedCount, 0);
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_TRUE(report.itemResults.isEmpty());
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(report.startedAt, clock.now());
    EXPECT_EQ(report.finishedAt, clock.now());
}

TEST_F(TrashCleanupExecutorTest, ProgressComesBeforeTheFirstItemAfterEveryBatchAndAfterTheLast)
{
    const QList<CleanupFileCandidate> candidates = filesIn(QStringLiteral("batch"), 60);
    // Sums the first count candidates. It equals the moved bytes at that point only because every
    // item in this test succeeds.
    const auto movedBytesUpTo = [&](int count) {
        qint64 bytes = 0;
        for (int i = 0; i < count; ++i)
            bytes += candidates.at(i).allocatedBytes();
        return bytes;
    };
    // With 60 items, a batch of 25 reports at 0, 25, 50 and then 60 for the incomplete last batch.
    // A batch of 60 ends exactly on the last item and must report it once, not twice. Zero and
    // negative sizes switch off the reports in between but keep the first and the last.
    const struct
    {
        int batch;
        QList<int> reportedAfter;
    } table[]{{25, {0, 25, 50, 60}}, {0, {0, 60}}, {60, {0, 60}}, {-3, {0, 60}}};
    for (const auto &row : table) {
        // The same candidates go through all four rows and each row expects 60 moves, so the
        // injected mover has to leave the files in place; a mover that really moved them would
        // make the second row fail.
        TrashCleanupExecutor executor(locations, row.batch, std::make_shared<InjectedTrashMover>());
        ProgressLog log;
        const CleanupExecutionReport report = runToEnd(executor, candidates, {}, log.handler());
        QList<CleanupExecutionProgress> expected;
        // A record names the item just finished, which is position after - 1: the record at 25
        // carries the path of file-24. The final zero is the number of failures.
        for (const int after : row.reportedAfter)
            expected.append({after == 0 ? reviewing : candidates.at(after - 1).path(), after, 60,
                             movedBytesUpTo(after), 0});
        EXPECT_EQ(log.records(), expected) << "batch " << row.batch;
        EXPECT_EQ(report.movedCount, 60);
        EXPECT_EQ(report.movedBytes, movedBytesUpTo(60));
    }
}

TEST_F(TrashCleanupExecutorTest, MovesIntoTheUsersTrashWhereTrashToolsListAndRestoreThem)
{
    const QString trashList = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    const QString trashRestore = QStandardPaths::findExecutable(QStringLiteral("trash-restore"));
    // A missing tool fails the test rather than skipping it, so the check against real Trash tools
    // cannot drop out unnoticed.
    ASSERT_FALSE(trashList.isEmpty() || trashRestore.isEmpty()) << "trash-cli is missing; run scripts/setup";

    caches.file(QStringLiteral("Browser/页面 缓存.db"), "page cache")
        .file(QStringLiteral("Browser/replaced.db"), "original")
        .file(QStringLiteral("Mail/index.bin"), "index");
    FileTreeBuilder logs(locations.userLogsDirectory());
    logs.file(QStringLiteral("app.log"), "log lines");
    // The order here is the order of the report and of the expected statuses below. It mixes two
    // allowed roots, a name with a space and non-ASCII characters, and one file that will be
    // replaced at position 1.
    const QList<CleanupFileCandidate> candidates{
        RecordedCandidates::cleanupFile(caches.root(), caches.path(QStringLiteral("Browser/页面 缓存.db"))),
        RecordedCandidates::cleanupFile(caches.root(), caches.path(QStringLiteral("Browser/replaced.db"))),
        RecordedCandidates::cleanupFile(logs.root(), logs.path(QStringLiteral("app.log")), u"user-logs"_qs),
        RecordedCandidates::cleanupFile(caches.root(), caches.path(QStringLiteral("Mail/index.bin"))),
    };
    // Replaced by a copy after the scan: skipped, and the run goes on.
    caches.file(QStringLiteral("Browser/copy.db"), "original");
    // Renaming over an existing name gives the path the inode of copy.db, while its content stays
    // "original". The skip therefore has to come from the file's identity, not from what it
    // contains.
    ASSERT_EQ(::rename(QFile::encodeName(caches.path(QStringLiteral("Browser/copy.db"))).constData(),
                       QFile::encodeName(caches.path(QStringLiteral("Browser/replaced.db"))).constData()),
              0);
    // Read before the run, because afterwards the path is gone. Finding the same inode under
    // files/index.bin proves the file was renamed into the Trash and not copied.
    const ino_t indexInode = inodeOf(candidates.at(3).path());

    const OperationPlan plan = planFor(candidates, clock.now());
    // With a null mover the executor supplies its own, so this run really moves files into the
    // Trash of the temporary home.
    TrashCleanupExecutor executor(locations, 25, nullptr, clock.clock());
    const CleanupExecutionReport report = runToEnd(executor, candidates);

    const QString identityText =
        QStringLiteral("文件身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。");
    ASSERT_EQ(report.itemResults.size(), 4);
    const Status expected[] = {Status::succeeded, Status::skipped, Status::succeeded, Status::succeeded};
    for (qsizetype k = 0; k < 4; ++k) {
        const ExecutionItemResult &result = report.itemResults.at(k);
        EXPECT_EQ(result.itemID, candidates.at(k).id());
        EXPECT_EQ(result.order, k);
        EXPECT_EQ(result.originalPath, candidates.at(k).path());
        EXPECT_EQ(result.status, expected[k]) << k;
        EXPECT_EQ(result.actualBytes,
                  expected[k] == Status::succeeded ? candidates.at(k).allocatedBytes() : 0);
    }
    EXPECT_EQ(report.itemResults.at(0).reasonText, movedText);
    EXPECT_EQ(report.itemResults.at(1).reasonCode, Code::identityChanged);
    EXPECT_EQ(report.itemResults.at(1).reasonText, identityText);
    // A skipped item is listed among the failures too, with the same text as its item result,
    // although its status is skipped and not failed.
    EXPECT_EQ(report.failures,
              QList<CleanupFailure>{(CleanupFailure{candidates.at(1).path(), identityText})});
    EXPECT_EQ(report.movedCount, 3);
    EXPECT_EQ(report.requestedCount, 4);
    EXPECT_TRUE(QFile::exists(candidates.at(1).path()));
    EXPECT_EQ(inodeOf(locations.trashDirectory() + u"/files/index.bin"), indexInode);

    // The builder matches the results against the plan, so a receipt here also shows that a run
    // with a skipped item in the middle is consistent with what was planned.
    const auto receipt = ExecutionReceiptBuilder().build(plan, resultSetOf(report), QUuid::createUuid());
    ASSERT_TRUE(receipt) << receipt.error().description().toStdString();
    EXPECT_EQ(receipt->succeededCount, 3);

    const QString listing = runTrashTool(trashList, {});
    // The leading space and the trailing newline make the match cover the whole path up to the end
    // of its line, so a longer path that merely starts the same way does not count.
    for (const qsizetype moved : {0, 2, 3})
        EXPECT_TRUE(listing.contains(u' ' + candidates.at(moved).path() + u'\n')) << listing.toStdString();
    EXPECT_FALSE(listing.contains(candidates.at(1).path()));

    // trash-restore lists the matching entries and asks for an index; only one entry has this
    // path, so "0" selects it.
    runTrashTool(trashRestore, {candidates.at(0).path()}, "0\n");
    QFile restored(candidates.at(0).path());
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "page cache");
    EXPECT_FALSE(runTrashTool(trashList, {}).contains(candidates.at(0).path()));
}

TEST_F(TrashCleanupExecutorTest, ARefusedMoveIsAFailureWithTheSystemsReason)
{
    const QList<CleanupFileCandidate> candidates = filesIn(QStringLiteral("refused"), 3);
    // Two error numbers take two routes: EACCES maps to the permission code with a fixed sentence,
    // EXDEV to the general system failure with the reason appended. The third item has no failure
    // set and shows that the run continues after both.
    injected->setFailure(candidates.at(0).path(), SystemError::fromErrno(EACCES));
    injected->setFailure(candidates.at(1).path(), SystemError::fromErrno(EXDEV));
    TrashCleanupExecutor executor(locations, 25, injected, clock.clock());
    ProgressLog log;
    // Has to exist before the run, since it can only collect messages logged while it is alive.
    LogCapture systemLog("mirelune.core");
    const CleanupExecutionReport report = runToEnd(executor, candidates, {}, log.handler());

    const QString permission = QStringLiteral("安全复验已通过，但系统因权限原因未能将项目移入废纸篓。");
    // The reason in Chinese; the system's own text only in the log.
    const QString system = u"安全复验已通过，但系统移动到废纸篓失败：源位置与目标位置不在同一磁盘卷，不能直接移动"_qs;
    EXPECT_TRUE(systemLog.contains(QString::fromLocal8Bit(std::strerror(EXDEV))))
        << systemLog.messages().join(u'\n').toStdString();
    EXPECT_EQ(report.itemResults.at(0).status, Status::failed);
    EXPECT_EQ(report.itemResults.at(0).reasonCode, Code::movePermissionDenied);
    EXPECT_EQ(report.itemResults.at(1).reasonCode, Code::moveSystemFailure);
    EXPECT_EQ(report.itemResults.at(1).reasonText, system);
    EXPECT_EQ(report.itemResults.at(2).status, Status::succeeded);
    EXPECT_EQ(report.failures, (QList<CleanupFailure>{{candidates.at(0).path(), permission},
                                                      {candidates.at(1).path(), system}}));
    EXPECT_EQ(report.movedBytes, candidates.at(2).allocatedBytes());
    // Three items never fill a batch of 25, so this is the record after the last item: 3 of 3
    // handled, 2 of them failures. Handled items include failed ones, while the bytes count only
    // the one that moved.
    EXPECT_EQ(log.records().last(),
              (CleanupExecutionProgress{candidates.at(2).path(), 3, 3, report.movedBytes, 2}));
    EXPECT_TRUE(ExecutionReceiptBuilder().build(planFor(candidates, clock.now()), resultSetOf(report),
                                                QUuid::createUuid()));
}

TEST_F(TrashCleanupExecutorTest, AnItemChangedOrGoneAtTheMoveIsSkippedWithTheChecksCodeAndText)
{
    const QString identity = QStringLiteral("文件身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。");
    const QString note = QStringLiteral("移动时占用该名称的另一项目已放回原文件夹，现名为“/c/a.cache (恢复 1)”。");
    // Each row is one error returned by the mover and the result it must become. A changed entry
    // or ENOENT means the item is no longer what was planned, so it is skipped; another error such
    // as EIO is a real failure. When a foreign entry was put back under a new name or stayed in
    // the Trash, that note follows the identity text without a separator.
    const struct
    {
        const char *what;
        SystemError error;
        Status status;
        Code code;
        QString text;
    } rows[] = {
        {"swapped", TrashMoving::entryChanged(), Status::skipped, Code::identityChanged, identity},
        {"swapped, put back beside", TrashMoving::entryChanged(QStringLiteral("/c/a.cache (恢复 1)")),
         Status::skipped, Code::identityChanged, identity + note},
        {"swapped, left in the Trash", TrashMoving::entryLeftInTrash(QStringLiteral("a_2.cache")),
         Status::skipped, Code::identityChanged,
         identity +
             u"移动时出现在该位置的另一项目已移入废纸篓，在废纸篓中名为“a_2.cache”；它无法放回原文件夹，可从废纸篓中恢复。"_qs},
        {"gone", SystemError::fromErrno(ENOENT), Status::skipped, Code::pathChanged,
         QStringLiteral("原文件路径已不存在或路径结构已变化，执行前路径复验未通过。")},
        {"other", SystemError::fromErrno(EIO), Status::failed, Code::moveSystemFailure,
         u"安全复验已通过，但系统移动到废纸篓失败：" + SystemError::fromErrno(EIO).description},
    };
    // One candidate per row, so row k, candidate k, item result k and failure k all belong
    // together. Adding a row needs no other change.
    const QList<CleanupFileCandidate> candidates = filesIn(QStringLiteral("changed"), int(std::size(rows)));
    for (qsizetype k = 0; k < candidates.size(); ++k)
        injected->setFailure(candidates.at(k).path(), rows[k].error);
    TrashCleanupExecutor executor(locations, 25, injected, clock.clock());
    const CleanupExecutionReport report = runToEnd(executor, candidates);
    for (qsizetype k = 0; k < candidates.size(); ++k) {
        const ExecutionItemResult &result = report.itemResults.at(k);
        EXPECT_EQ(result.status, rows[k].status) << rows[k].what;
        EXPECT_EQ(result.reasonCode, rows[k].code) << rows[k].what;
        EXPECT_EQ(result.reasonText, rows[k].text) << rows[k].what;
        EXPECT_EQ(report.failures.at(k), (CleanupFailure{candidates.at(k).path(), rows[k].text})) << rows[k].what;
    }
    EXPECT_TRUE(ExecutionReceiptBuilder().build(planFor(candidates, clock.now()), resultSetOf(report),
                                                QUuid::createUuid()));
}

TEST_F(TrashCleanupExecutorTest, AnItemRenamedAwayJustBeforeTheMoveIsAChangedPathNotASystemFailure)
{
    const QList<CleanupFileCandidate> candidates = filesIn(QStringLiteral("renamed"), 1);
    const QByteArray path = QFile::encodeName(candidates.at(0).path());
    // The hook runs inside the mover, after the executor has handed the item over, so the file
    // disappears too late for the executor's own checks and the move itself meets the missing
    // path.
    auto mover = std::make_shared<SystemTrashMover>(locations.trashDirectory(), [&] {
        // An ASSERT in a lambda leaves only the lambda; the test body carries on, with the failure
        // recorded.
        ASSERT_EQ(::rename(path.constData(), QByteArray(path + ".away").constData()), 0);
    });
    TrashCleanupExecutor executor(locations, 25, mover, clock.clock());
    const CleanupExecutionReport report = runToEnd(executor, candidates);
    EXPECT_EQ(report.itemResults.at(0).status, Status::skipped);
    EXPECT_EQ(report.itemResults.at(0).reasonCode, Code::pathChanged);
    EXPECT_EQ(report.itemResults.at(0).reasonText,
              QStringLiteral("原文件路径已不存在或路径结构已变化，执行前路径复验未通过。"));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(path + ".away")));
    // The move must not leave an info record for a file that never arrived. Hidden entries are
    // included so that a leftover temporary file would show as well.
    EXPECT_TRUE(QDir(locations.trashDirectory() + u"/info").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A file swapped in at the planned path reaches the Trash and its folder is removed before it can go
// back: the item is skipped, and its receipt line says which entry stayed in the Trash and under
// which name.
TEST_F(TrashCleanupExecutorTest, AForeignEntryThatCannotGoBackIsNamedOnTheReceipt)
{
    const QList<CleanupFileCandidate> candidates = filesIn(QStringLiteral("swapped"), 1);
    const QByteArray path = QFile::encodeName(candidates.at(0).path());
    const QByteArray folder = QFile::encodeName(caches.path(QStringLiteral("swapped")));
    // Lies in the caches root and not in the "swapped" folder, because rmdir in the second hook
    // only succeeds on an empty folder.
    const QByteArray parked = QFile::encodeName(caches.path(QStringLiteral("parked.cache")));
    caches.file(QStringLiteral("foreign.cache"), "foreign");
    // The first hook swaps the entries just before the move: the planned file goes to parked.cache
    // and foreign.cache takes its path. The second runs once the foreign entry has left the folder
    // and removes that folder, so there is nowhere to put the entry back.
    auto mover = std::make_shared<SystemTrashMover>(
        locations.trashDirectory(),
        [&] {
            ASSERT_EQ(::rename(path.constData(), parked.constData()), 0);
            ASSERT_EQ(::rename(QFile::encodeName(caches.path(QStringLiteral("foreign.cache"))).constData(),
                               path.constData()),
                      0);
        },
        [&] { ASSERT_EQ(::rmdir(folder.constData()), 0); });
    TrashCleanupExecutor executor(locations, 25, mover, clock.clock());
    const CleanupExecutionReport report = runToEnd(executor, candidates);

    const ExecutionItemResult &result = report.itemResults.at(0);
    EXPECT_EQ(result.status, Status::skipped);
    EXPECT_EQ(result.reasonCode, Code::identityChanged);
    EXPECT_EQ(result.reasonText, u"文件身份已变化：deviceID 或 inode "
                                 u"与扫描快照不一致，已安全跳过。移动时出现在该位置的另一项目已移入废纸篓，"
                                 u"在废纸篓中名为“file-0.cache”；它无法放回原文件夹，可从废纸篓中恢复。"_qs);
    // The foreign entry was moved under the planned path, so its name in the Trash is file-0.cache
    // and not foreign.cache. The planned file itself is still at its parked place.
    EXPECT_TRUE(QFile::exists(locations.trashDirectory() + u"/files/file-0.cache"));
    EXPECT_TRUE(QFile::exists(QFile::decodeName(parked)));
    const auto receipt = ExecutionReceiptBuilder().build(planFor(candidates, clock.now()),
                                                         resultSetOf(report), QUuid::createUuid());
    ASSERT_TRUE(receipt);
    // The receipt has to carry the full text, since it tells the user under which name to find the
    // foreign entry.
    EXPECT_EQ(receipt->items.at(0).reasonText, result.reasonText);
}

TEST_F(TrashCleanupExecutorTest, AStopGivesOneAbortedItemThenNotExecutedOnesThatTheReceiptAccepts)
{
    const QList<CleanupFileCandidate> candidates = filesIn(QStringLiteral("stop"), 5);
    const QString aborted = QStringLiteral("执行边界观察到用户取消，本项目没有尝试。");
    const QString notExecuted = QStringLiteral("因前序用户中止，本项目没有执行。");
    // A stop never interrupts the item being moved. With stopDuring 1, items 0 and 1 succeed, item
    // 2 meets the stop and is aborted, and items 3 and 4 are not executed. With stopDuring 4 no
    // item is left to stop, so the run counts as complete and not as cancelled.
    const struct
    {
        const char *name;
        // Stop before the run, or while the item at this position is being moved.
        int stopDuring;
        QList<Status> statuses;
        bool cancelled;
    } table[]{
        {"before the first",
         -1,
         {Status::aborted, Status::notExecuted, Status::notExecuted, Status::notExecuted,
          Status::notExecuted},
         true},
        {"before the third",
         1,
         {Status::succeeded, Status::succeeded, Status::aborted, Status::notExecuted, Status::notExecuted},
         true},
        {"after the last",
         4,
         {Status::succeeded, Status::succeeded, Status::succeeded, Status::succeeded, Status::succeeded},
         false},
    };
    for (const auto &row : table) {
        CancellationToken cancellation;
        if (row.stopDuring < 0)
            cancellation.cancel();
        auto mover = std::make_shared<InjectedTrashMover>();
        // The path is worked out once and kept by value in the lambda; for the row that stops
        // before the run there is no position to look up.
        mover->setBeforeMove([&, path = row.stopDuring >= 0 ? candidates.at(row.stopDuring).path()
                                                            : QString()](const QString &moving) {
            if (moving == path)
                cancellation.cancel();
        });
        // A batch of 1 reports after each item, which makes the number of records show exactly
        // where reporting ended.
        TrashCleanupExecutor executor(locations, 1, mover, clock.clock());
        ProgressLog log;
        const CleanupExecutionReport report = runToEnd(executor, candidates, cancellation, log.handler());

        QList<Status> statuses;
        for (const ExecutionItemResult &result : report.itemResults) {
            statuses.append(result.status);
            if (result.status == Status::aborted) {
                // Compares the whole item, so the zero bytes and the boundary code are checked
                // together with the text. Using result.order as the index ties the aborted item to
                // its own candidate.
                EXPECT_EQ(result, (ExecutionItemResult{candidates.at(result.order).id(), result.order,
                                                       candidates.at(result.order).path(), Status::aborted,
                                                       Code::userCancelledAtBoundary, aborted, 0}));
            }
            if (result.status == Status::notExecuted) {
                EXPECT_EQ(result.reasonCode, Code::notExecutedAfterUserCancellation);
                EXPECT_EQ(result.reasonText, notExecuted);
            }
        }
        EXPECT_EQ(statuses, row.statuses) << row.name;
        EXPECT_EQ(report.cancelled, row.cancelled) << row.name;
        // Aborted and not executed items are left out of the failures, unlike skipped ones.
        EXPECT_TRUE(report.failures.isEmpty()) << row.name;
        EXPECT_EQ(report.movedCount, statuses.count(Status::succeeded)) << row.name;
        // Nothing is reported once the stop is seen.
        EXPECT_EQ(log.records().size(), row.stopDuring < 0 ? 1 : row.stopDuring + 1) << row.name;

        const auto receipt = ExecutionReceiptBuilder().build(planFor(candidates, clock.now()),
                                                             resultSetOf(report), QUuid::createUuid());
        ASSERT_TRUE(receipt) << row.name << ": " << receipt.error().description().toStdString();
        EXPECT_EQ(receipt->wasUserAborted, row.cancelled);
    }
}

TEST_F(TrashCleanupExecutorTest, ByteTotalsStopAtTheLimitInsteadOfWrapping)
{
    QList<CleanupFileCandidate> candidates = filesIn(QStringLiteral("huge"), 3);
    // Half the maximum is 4611686018427387903. Two of them add up to one less than the maximum and
    // the third goes past it, so the limit is reached on the last addition. Only the recorded
    // number is changed; the files stay one to three bytes long.
    for (CleanupFileCandidate &candidate : candidates)
        candidate.setAllocatedBytes(std::numeric_limits<qint64>::max() / 2);
    TrashCleanupExecutor executor(locations, 25, injected, clock.clock());
    const CleanupExecutionReport report = runToEnd(executor, candidates);
    EXPECT_EQ(report.requestedBytes, std::numeric_limits<qint64>::max());
    EXPECT_EQ(report.movedBytes, std::numeric_limits<qint64>::max());
    const auto receipt = ExecutionReceiptBuilder().build(planFor(candidates, clock.now()),
                                                         resultSetOf(report), QUuid::createUuid());
    // The report clamps its totals, but the receipt does not accept such sums: it returns an
    // overflow error instead of recording a clamped total as if it were exact.
    ASSERT_FALSE(receipt);
    EXPECT_EQ(receipt.error(), ExecutionReceiptBuildError::capacityOverflow());
}
