/*
 * Runs the uninstall executor on a fixture application in a temporary home, with a mover that can
 * be told to fail or to wait, and compares the complete report with the outcome stated for each
 * case. A run scans and freezes the candidates, prepares the mover, starts the move, waits for the
 * report and then checks items, failures, totals and progress. The bundle has to be the first
 * item, and its result decides whether the leftovers are tried. The scan has to come before any
 * change to the disk, and the mover has to be prepared before the run starts. The later tests
 * cover the allowed folders, a byte total at its limit and the errors a mover can give.
 */
#include "UninstallExecutor.h"

#include "ExecutionReceiptBuilder.h"
#include "FileTreeBuilder.h"
#include "FinishedFuture.h"
#include "FixedClock.h"
#include "InfoPlistFixture.h"
#include "InjectedTrashMover.h"
#include "TemporaryHome.h"
#include "UninstallExecutionFixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <latch>
#include <limits>

namespace UninstallExecutorTable {

using Status = ExecutionReceiptItemStatus;
using Code = ExecutionResultReasonCode;
using namespace UninstallExecutionFixture;

// The sentence of each result code these runs give.
QString textOf(Code code)
{
    // A code without a case gives an empty text, so a new row that uses another code also needs
    // its sentence here.
    switch (code) {
    case Code::movedToTrash:
        return u"已通过执行前安全复验并移入废纸篓。"_qs;
    case Code::bundleIdentifierChanged:
        return u"应用 Bundle Identifier 与扫描快照不一致，已安全跳过。"_qs;
    case Code::movePermissionDenied:
        return u"安全复验已通过，但系统因权限原因未能将项目移入废纸篓。"_qs;
    case Code::userCancelledAtBoundary:
        return u"执行边界观察到用户取消，本项目没有尝试。"_qs;
    case Code::notExecutedAfterUserCancellation:
        return u"因前序用户中止，本项目没有执行。"_qs;
    case Code::notExecutedAfterApplicationFailure:
        return u"应用本体未成功移入废纸篓，按照卸载边界，本残留保持不动且未执行。"_qs;
    case Code::uninstallApplicationMissing:
        return u"执行候选缺少位于第一项的应用本体，本项目没有执行。"_qs;
    default:
        return {};
    }
}

// How listOf turns the frozen candidates into the list the executor is given. Only one shape keeps
// the list in step with the plan, which is why checkRow builds a receipt for that shape alone.
enum class Shape
{
    // The frozen plan's candidates as they are.
    frozen,
    // Nothing at all.
    empty,
    // The frozen candidates with the bundle moved to the end.
    leftoverFirst,
};

// When the cancellation token is set, relative to the run.
enum class Stop
{
    none,
    // The token is set before moveToTrash is called, so even the bundle is not attempted.
    beforeRun,
    // While the item at `stopAt` is being moved: the mover waits there until the stop is requested.
    whileMoving,
};

// How one item should end. The sentence is left out because textOf derives it from the code.
struct Expected
{
    Status status;
    Code code;
};

// One run with its complete outcome. Indexes count from 0 in the list given to the executor, so in
// a frozen list 0 is the bundle and the leftovers start at 1. In the two "At" fields, -1 means no
// item.
struct Row
{
    const char *name;
    // The scan has to freeze one candidate more than this, the bundle.
    int leftovers;
    Shape shape = Shape::frozen;
    // Gives the bundle another identifier after the freeze, so the check before the move refuses
    // it.
    bool bundleRefused = false;
    // Index of the item whose move ends with EACCES.
    int permissionFailureAt = -1;
    Stop stop = Stop::none;
    // Read only with Stop::whileMoving, which needs a valid index here.
    int stopAt = -1;
    // One entry for each candidate, in the order of the list that is run, not of the frozen one.
    QList<Expected> items;
    // The items listed in `failures`, in order; -1 is the failure with an empty path.
    QList<int> failures;
    // The completed counts of the progress reports, in order.
    QList<int> progressAfter;
    // True only where the stop kept an item from being tried. A stop during the last move, or
    // during a bundle move that then fails, leaves it false.
    bool cancelled = false;
};

const Expected moved{Status::succeeded, Code::movedToTrash};
// A leftover behind a bundle that did not move, whether the bundle was skipped or failed.
const Expected heldBack{Status::notExecuted, Code::notExecutedAfterApplicationFailure};
// The item at which the executor notices the stop; the items behind it get afterStop.
const Expected aborted{Status::aborted, Code::userCancelledAtBoundary};
const Expected afterStop{Status::notExecuted, Code::notExecutedAfterUserCancellation};
// Given to each item of a list that does not begin with the bundle, even if the bundle comes
// later.
const Expected missing{Status::notExecuted, Code::uninstallApplicationMissing};

// In the row with a stop at index 2 of six items, the move under way still finishes, so items 0 to
// 2 are moved, 3 is aborted and 4 and 5 are not executed. Progress ends at 3, because items that
// were not attempted are not counted. Failures list skipped, failed and held-back items, but none
// that a user stop kept back. A failed leftover does not end the run: with a failure at index 2 of
// four, item 3 still moves.
const Row rows[]{
    {"an empty list", 0, Shape::empty, false, -1, Stop::none, -1, {}, {-1}, {0}},
    {"a leftover first",
     2,
     Shape::leftoverFirst,
     false,
     -1,
     Stop::none,
     -1,
     {missing, missing, missing},
     {-1},
     {0}},
    {"the bundle refused",
     3,
     Shape::frozen,
     true,
     -1,
     Stop::none,
     -1,
     {{Status::skipped, Code::bundleIdentifierChanged}, heldBack, heldBack, heldBack},
     {0, 1, 2, 3},
     {0, 1}},
    {"a permission failure at leftover 2 of 4",
     3,
     Shape::frozen,
     false,
     2,
     Stop::none,
     -1,
     {moved, moved, {Status::failed, Code::movePermissionDenied}, moved},
     {2},
     {0, 1, 2, 3, 4}},
    {"a stop before the run",
     2,
     Shape::frozen,
     false,
     -1,
     Stop::beforeRun,
     -1,
     {aborted, afterStop, afterStop},
     {},
     {0},
     true},
    {"a stop while leftover 2 of 5 moves",
     5,
     Shape::frozen,
     false,
     -1,
     Stop::whileMoving,
     2,
     {moved, moved, moved, aborted, afterStop, afterStop},
     {},
     {0, 1, 2, 3},
     true},
    {"a stop while the last item moves",
     1,
     Shape::frozen,
     false,
     -1,
     Stop::whileMoving,
     1,
     {moved, moved},
     {},
     {0, 1, 2}},
    {"a stop while the bundle moves and then fails",
     2,
     Shape::frozen,
     false,
     0,
     Stop::whileMoving,
     0,
     {{Status::failed, Code::movePermissionDenied}, heldBack, heldBack},
     {0, 1, 2},
     {0, 1}},
    {"the bundle alone", 0, Shape::frozen, false, -1, Stop::none, -1, {moved}, {}, {0, 1}},
};

QList<UninstallItemCandidate> listOf(const Row &row, const QList<UninstallItemCandidate> &frozen)
{
    switch (row.shape) {
    case Shape::empty:
        return {};
    case Shape::leftoverFirst:
        // For bundle, a, b this gives a, b, bundle. mid returns a new list, so the frozen one
        // stays as it is.
        return frozen.mid(1) << frozen.first();
    case Shape::frozen:
        break;
    }
    return frozen;
}

// Carries out one row. A failed ASSERT returns from this function only, so the caller's loop still
// goes on to the remaining rows.
void checkRow(const Row &row)
{
    const TemporaryHome home;
    const StandardLocations locations = home.locations();
    const FixtureApplication application = makeApplication(locations, row.leftovers);
    FixedClock clock;
    const FrozenUninstallOperation frozen = scanAndFreeze(locations, clock.now());
    ASSERT_EQ(frozen.executionCandidates.size(), row.leftovers + 1);
    const QList<UninstallItemCandidate> candidates = listOf(row, frozen.executionCandidates);
    // Guards the indexed access to row.items in the loops below.
    ASSERT_EQ(candidates.size(), row.items.size());

    if (row.bundleRefused) {
        // Written after the freeze, so the snapshot still holds the fixture's identifier while the
        // bundle on disk now states another.
        FileTreeBuilder(application.bundlePath)
            .file(u"Contents/Info.plist"_qs, InfoPlistFixture::xml(u"com.example.Other"_qs));
    }
    auto mover = std::make_shared<InjectedTrashMover>();
    if (row.permissionFailureAt >= 0)
        mover->setFailure(candidates.at(row.permissionFailureAt).path, SystemError::fromErrno(EACCES));
    // The flag tells this thread that the mover has reached the chosen item, and the latch holds
    // the mover there. The hook refers to both, so they must outlive the run; finishedResult waits
    // for it before this function can leave.
    std::atomic<bool> moving = false;
    std::latch stopped(1);
    if (row.stop == Stop::whileMoving) {
        // The path is copied into the hook, the rest is captured by reference. Moves of other
        // items pass straight through.
        mover->setBeforeMove([&, path = candidates.at(row.stopAt).path](const QString &originalPath) {
            if (originalPath != path)
                return;
            // The flag has to be set before the wait. The other way round, the test would wait for
            // a flag that is set only after the latch opens, and the latch opens only after the
            // flag was seen.
            moving = true;
            stopped.wait();
        });
    }

    UninstallExecutor executor(locations, mover, clock.clock());
    CancellationToken cancellation;
    if (row.stop == Stop::beforeRun)
        cancellation.cancel();
    UninstallProgressLog log;
    // In the whileMoving rows this call must return while a move is still blocked, because the
    // latch is opened further down on this thread.
    QFuture<UninstallExecutionReport> running = executor.moveToTrash(candidates, cancellation, log.handler());
    if (row.stop == Stop::whileMoving) {
        // EXPECT rather than ASSERT, so that after a timeout the latch is still opened below and a
        // waiting mover is not left blocked.
        EXPECT_TRUE(QTest::qWaitFor([&] { return moving.load(); }, 60000));
        // The token is set before the latch opens. In the other order the move could finish and
        // the next item start before the stop is visible, and the row's outcome would depend on
        // timing.
        cancellation.cancel();
        stopped.count_down();
    }
    const UninstallExecutionReport report = finishedResult(running);

    qint64 movedBytes = 0;
    QList<UninstallFailure> failures;
    ASSERT_EQ(report.itemResults.size(), candidates.size());
    for (qsizetype k = 0; k < candidates.size(); ++k) {
        const UninstallItemCandidate &candidate = candidates.at(k);
        const ExecutionItemResult &result = report.itemResults.at(k);
        const bool wasMoved = row.items.at(k).status == Status::succeeded;
        // The whole result is compared, so an item that was not moved must also report 0 bytes.
        // The parentheses keep the commas of the braced list from splitting the macro's arguments.
        EXPECT_EQ(result, (ExecutionItemResult{candidate.id, k, candidate.path, row.items.at(k).status,
                                               row.items.at(k).code, textOf(row.items.at(k).code),
                                               wasMoved ? candidate.allocatedBytes : 0}))
            << "item " << k;
        if (wasMoved)
            movedBytes += candidate.allocatedBytes;
    }
    // The failure for the list as a whole has its own sentence, which differs from the one on the
    // single items.
    for (const int k : row.failures)
        failures.append(k < 0 ? UninstallFailure{QString(), u"卸载清单中缺少位于第一项的应用本体"_qs}
                              : UninstallFailure{candidates.at(k).path, textOf(row.items.at(k).code)});
    EXPECT_EQ(report.failures, failures);

    QStringList expectedMoves;
    for (qsizetype k = 0; k < candidates.size(); ++k) {
        if (row.items.at(k).status == Status::succeeded)
            expectedMoves.append(candidates.at(k).path);
    }
    // Taken from the mover's own record, so an item reported as moved that was not, or that moved
    // in another order, shows up here.
    EXPECT_EQ(mover->movedPaths(), expectedMoves);
    EXPECT_EQ(report.requestedCount, candidates.size());
    EXPECT_EQ(report.movedCount, expectedMoves.size());
    EXPECT_EQ(report.movedBytes, movedBytes);
    // The check for an empty list comes first because first() needs at least one element.
    EXPECT_EQ(report.applicationMoved, !row.items.isEmpty() && row.items.first().status == Status::succeeded);
    EXPECT_EQ(report.cancelled, row.cancelled);
    // The name does not depend on the bundle being first: the row with a leftover first still
    // expects "Fixture". Only an empty list gives the placeholder.
    EXPECT_EQ(report.applicationName, candidates.isEmpty() ? u"未知应用"_qs : u"Fixture"_qs);
    EXPECT_EQ(report.bundleIdentifier, candidates.isEmpty() ? QString() : identifier());
    // The clock is not advanced here, so start and finish are the same moment.
    EXPECT_EQ(report.startedAt, clock.now());
    EXPECT_EQ(report.finishedAt, clock.now());

    // Progress: once at the start, then after each item processed, with the totals so far.
    QList<UninstallProgress> progress;
    qint64 bytesSoFar = 0;
    int failuresSoFar = 0;
    for (const int completed : row.progressAfter) {
        if (completed == 0) {
            // The opening report carries a sentence where the later ones carry the item's path.
            progress.append({u"正在复核应用身份"_qs, 0, int(candidates.size()), 0, 0});
            continue;
        }
        // The count is one ahead of the index. With a failure at index 2, the report for 3
        // completed names that item, adds 0 bytes and raises the failures to 1; the report for 4
        // adds the next item's bytes and stays at 1.
        const ExecutionItemResult &result = report.itemResults.at(completed - 1);
        bytesSoFar += result.actualBytes;
        failuresSoFar += result.status == Status::succeeded ? 0 : 1;
        progress.append({result.originalPath, completed, int(candidates.size()), bytesSoFar, failuresSoFar});
    }
    EXPECT_EQ(log.records(), progress);

    // The other shapes no longer match the frozen plan, so their results cannot be put to the
    // builder together with it.
    if (row.shape == Shape::frozen) {
        const auto receipt =
            ExecutionReceiptBuilder().build(frozen.plan, resultSetOf(report), QUuid::createUuid());
        // ASSERT, because the next line dereferences the receipt.
        ASSERT_TRUE(receipt) << receipt.error().description().toStdString();
        EXPECT_EQ(receipt->succeededCount, expectedMoves.size());
    }
}

} // namespace UninstallExecutorTable

TEST(UninstallExecutorTest, EachListGivesOneResultPerItemUnderTheApplicationFirstRule)
{
    for (const UninstallExecutorTable::Row &row : UninstallExecutorTable::rows) {
        // Puts the row's name into each failure message, as the lines in checkRow are the same for
        // every row.
        SCOPED_TRACE(row.name);
        UninstallExecutorTable::checkRow(row);
    }
}

TEST(UninstallExecutorTest, BothApplicationFoldersAndTheNineLeftoverFoldersAreAllowed)
{
    // The "/./" and the trailing slashes have to be gone from the results below. The data, cache
    // and config folders must not appear among them: leftovers are looked for in the home's
    // Library only.
    StandardLocations usersHome(u"/Users/a/./"_qs, u"/Users/a/data"_qs, u"/Users/a/cache"_qs,
                                u"/Users/a/config"_qs);
    usersHome.setSystemApplicationsDirectory(u"/srv/apps/"_qs);
    EXPECT_EQ(UninstallExecutor::applicationRootPaths(usersHome),
              (QStringList{u"/srv/apps"_qs, u"/Users/a/Applications"_qs}));
    // Compared as a list, so the order counts as well.
    EXPECT_EQ(UninstallExecutor::residueRootPaths(usersHome),
              (QStringList{u"/Users/a/Library/Caches"_qs, u"/Users/a/Library/Logs"_qs,
                           u"/Users/a/Library/Preferences"_qs, u"/Users/a/Library/Saved Application State"_qs,
                           u"/Users/a/Library/Application Support"_qs, u"/Users/a/Library/Containers"_qs,
                           u"/Users/a/Library/HTTPStorages"_qs, u"/Users/a/Library/WebKit"_qs,
                           u"/Users/a/Library/Application Scripts"_qs}));
    const UninstallExecutor executor(usersHome, std::make_shared<InjectedTrashMover>());
    EXPECT_EQ(executor.allowedApplicationRoots(),
              (QSet<QString>{u"/srv/apps"_qs, u"/Users/a/Applications"_qs}));
    // Equals the length of the list above, so no two of its folders fall together in the set.
    EXPECT_EQ(executor.allowedResidueRoots().size(), 9);
}

TEST(UninstallExecutorTest, MovedBytesStopAtTheLimitInsteadOfWrapping)
{
    const TemporaryHome home;
    const StandardLocations locations = home.locations();
    UninstallExecutionFixture::makeApplication(locations, 3);
    FixedClock clock;
    QList<UninstallItemCandidate> candidates =
        UninstallExecutionFixture::scanAndFreeze(locations, clock.now()).executionCandidates;
    // The bundle and the preferences file. The bundle's bytes are measured again at the move, so the
    // file's recorded bytes are the ones pushed to the limit: the sum saturates.
    candidates.removeIf(
        [](const UninstallItemCandidate &candidate) { return candidate.kind == UninstallItemKind::residueDirectory; });
    ASSERT_EQ(candidates.size(), 2);
    ASSERT_EQ(candidates[1].kind, UninstallItemKind::residueFile);
    // With any bundle size b above 0, b plus this value does not fit in qint64, and a plain signed
    // addition would be undefined behaviour.
    candidates[1].allocatedBytes = std::numeric_limits<qint64>::max();

    UninstallExecutor executor(locations, std::make_shared<InjectedTrashMover>(), clock.clock());
    UninstallProgressLog log;
    const UninstallExecutionReport report =
        UninstallExecutionFixture::runToEnd(executor, candidates, {}, log.handler());

    EXPECT_EQ(report.movedCount, 2);
    // With a bundle of 0 bytes the sum would reach the limit without passing it, and the test
    // would show nothing.
    ASSERT_GT(candidates[0].allocatedBytes, 0);
    EXPECT_EQ(report.movedBytes, std::numeric_limits<qint64>::max());
    // The running total in the progress reports has to stop at the limit too, not just the one in
    // the final report.
    EXPECT_EQ(log.records().last().movedBytes, std::numeric_limits<qint64>::max());
    ASSERT_EQ(report.itemResults.size(), 2);
    // Only the sum is capped; each item keeps its own bytes.
    EXPECT_EQ(report.itemResults[0].actualBytes, candidates[0].allocatedBytes);
    EXPECT_EQ(report.itemResults[1].actualBytes, std::numeric_limits<qint64>::max());
}

// The errors come from the mover and nothing is altered on disk, so this covers how an error found
// at the move itself becomes status, code and text.
TEST(UninstallExecutorTest, ALeftoverChangedOrGoneAtTheMoveIsSkippedWithTheChecksCodeAndText)
{
    const TemporaryHome home;
    const StandardLocations locations = home.locations();
    UninstallExecutionFixture::makeApplication(locations, 4);
    FixedClock clock;
    const QList<UninstallItemCandidate> candidates =
        UninstallExecutionFixture::scanAndFreeze(locations, clock.now()).executionCandidates;
    ASSERT_EQ(candidates.size(), 5);
    const QString identity = u"目标身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。"_qs;
    // Follows the identity sentence when the error carries the path under which the other item was
    // put back; the second row passes that path in.
    const QString note = u"移动时占用该名称的另一项目已放回原文件夹，现名为“/l/x (恢复 1)”。"_qs;
    using Status = ExecutionReceiptItemStatus;
    using Code = ExecutionResultReasonCode;
    const struct
    {
        const char *what;
        SystemError error;
        Status status;
        Code code;
        QString text;
    } rows[] = {
        {"swapped", TrashMoving::entryChanged(), Status::skipped, Code::identityChanged, identity},
        {"swapped, put back beside", TrashMoving::entryChanged(u"/l/x (恢复 1)"_qs), Status::skipped,
         Code::identityChanged, identity + note},
        {"gone", SystemError::fromErrno(ENOENT), Status::skipped, Code::pathChanged,
         u"原目标路径已不存在或路径结构已变化，执行前路径复验未通过。"_qs},
        {"other", SystemError::fromErrno(EIO), Status::failed, Code::moveSystemFailure,
         u"安全复验已通过，但系统移动到废纸篓失败：" + SystemError::fromErrno(EIO).description},
    };
    auto mover = std::make_shared<InjectedTrashMover>();
    // Row k belongs to candidate k + 1, as candidate 0 is the bundle, which has to move for the
    // leftovers to be tried.
    for (qsizetype k = 0; k < qsizetype(std::size(rows)); ++k)
        mover->setFailure(candidates.at(k + 1).path, rows[k].error);
    UninstallExecutor executor(locations, mover, clock.clock());
    const UninstallExecutionReport report = UninstallExecutionFixture::runToEnd(executor, candidates);

    EXPECT_EQ(report.itemResults.at(0).status, Status::succeeded);
    for (qsizetype k = 0; k < qsizetype(std::size(rows)); ++k) {
        const ExecutionItemResult &result = report.itemResults.at(k + 1);
        EXPECT_EQ(result.status, rows[k].status) << rows[k].what;
        EXPECT_EQ(result.reasonCode, rows[k].code) << rows[k].what;
        EXPECT_EQ(result.reasonText, rows[k].text) << rows[k].what;
        // The index is k and not k + 1, because the moved bundle has no entry in the failures.
        EXPECT_EQ(report.failures.at(k), (UninstallFailure{candidates.at(k + 1).path, rows[k].text}))
            << rows[k].what;
    }
}
