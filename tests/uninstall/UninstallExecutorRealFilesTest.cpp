/*
 * Runs the uninstall executor on real files in a temporary home and checks the outcome with the
 * trash-cli tools, independently of the executor's own report. Each test makes the fixture
 * application, scans and freezes it, runs the executor, and then compares the report, the files on
 * disk and the trash listing. The first test follows a complete move and restores the bundle; the
 * other two make the bundle fail, once by running it and once by swapping it, and expect the
 * leftovers to stay as well. A receipt must be buildable from the plan and the results in each
 * case.
 */
#include "UninstallExecutor.h"

#include "ExecutionReceiptBuilder.h"
#include "FileFacts.h"
#include "FixedClock.h"
#include "SystemTrashMover.h"
#include "TemporaryHome.h"
#include "TrashTool.h"
#include "UninstallExecutionFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace UninstallExecutorRealFiles {

using namespace UninstallExecutionFixture;

// A file that cannot be opened fails the test without stopping it, and the result is then empty.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class UninstallExecutorRealFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        trashList = QStandardPaths::findExecutable(u"trash-list"_qs);
        trashRestore = QStandardPaths::findExecutable(u"trash-restore"_qs);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use both
        // tool paths without checking them.
        ASSERT_FALSE(trashList.isEmpty() || trashRestore.isEmpty())
            << "trash-cli is missing; run scripts/setup";
    }

    TemporaryHome home;
    // Members are initialised in the order they are declared, so the home has to stand above the
    // locations taken from it.
    StandardLocations locations = home.locations();
    FixedClock clock;
    QString trashList;
    QString trashRestore;
};

} // namespace UninstallExecutorRealFiles

using UninstallExecutorRealFiles::UninstallExecutorRealFilesTest;
using namespace UninstallExecutionFixture;

TEST_F(UninstallExecutorRealFilesTest, TheBundleAndItsLeftoversGoToTheTrashFromWhichTheBundleComesBackIntact)
{
    const FixtureApplication application = makeApplication(locations, 3);
    const QString plist = application.bundlePath + u"/Contents/Info.plist";
    const QString executable = application.bundlePath + u"/Contents/MacOS/Fixture";
    const QByteArray plistBytes = UninstallExecutorRealFiles::contentsOf(plist);
    const QByteArray executableBytes = UninstallExecutorRealFiles::contentsOf(executable);
    // A rename keeps the inode and a copy would get a new one, so comparing it after the restore
    // shows that the very same folder came back.
    const ino_t bundleInode = inodeOf(application.bundlePath);
    const FrozenUninstallOperation frozen = scanAndFreeze(locations, clock.now());
    // One bundle and three leftovers.
    ASSERT_EQ(frozen.executionCandidates.size(), 4);

    UninstallExecutor executor(locations, nullptr, clock.clock());
    const UninstallExecutionReport report = runToEnd(executor, frozen.executionCandidates);

    ASSERT_EQ(report.itemResults.size(), 4);
    for (const ExecutionItemResult &result : report.itemResults)
        EXPECT_EQ(result.status, ExecutionReceiptItemStatus::succeeded) << result.reasonText.toStdString();
    EXPECT_TRUE(report.applicationMoved);
    EXPECT_EQ(report.movedCount, 4);
    EXPECT_TRUE(report.failures.isEmpty());
    const auto receipt =
        ExecutionReceiptBuilder().build(frozen.plan, resultSetOf(report), QUuid::createUuid());
    ASSERT_TRUE(receipt) << receipt.error().description().toStdString();
    EXPECT_EQ(receipt->succeededCount, 4);

    const QString listing = runTrashTool(trashList, {});
    for (const UninstallItemCandidate &candidate : frozen.executionCandidates) {
        EXPECT_FALSE(QFile::exists(candidate.path)) << candidate.path.toStdString();
        // The space before and the line break after pin the match to a complete path at the end of
        // a line. Without the line break, a longer path that starts with this one would match too.
        EXPECT_TRUE(listing.contains(u' ' + candidate.path + u'\n')) << listing.toStdString();
    }
    // The bundle has to lead the list, because the fate of the leftovers hangs on how it goes.
    EXPECT_EQ(frozen.executionCandidates.first().path, application.bundlePath);

    // trash-restore lists what it can restore for the given path and asks for an index; the input
    // picks entry 0.
    runTrashTool(trashRestore, {application.bundlePath}, "0\n");
    EXPECT_EQ(inodeOf(application.bundlePath), bundleInode);
    EXPECT_EQ(UninstallExecutorRealFiles::contentsOf(plist), plistBytes);
    EXPECT_EQ(UninstallExecutorRealFiles::contentsOf(executable), executableBytes);
    const QString remaining = runTrashTool(trashList, {});
    EXPECT_FALSE(remaining.contains(u' ' + application.bundlePath + u'\n')) << remaining.toStdString();
    // Restoring the bundle must not bring the leftovers along, so they are still listed in the
    // trash.
    for (const QString &leftover : application.leftoverPaths)
        EXPECT_TRUE(remaining.contains(u' ' + leftover + u'\n')) << remaining.toStdString();
}

TEST_F(UninstallExecutorRealFilesTest, ARunningApplicationKeepsItsBundleAndEveryLeftoverInPlace)
{
    const FixtureApplication application = makeApplication(locations, 3);
    const QString executable = application.bundlePath + u"/Contents/MacOS/Fixture";
    // QFile::copy does not overwrite an existing file, so the fixture's executable is removed
    // first. The swap happens before the scan, which means the plan is frozen with the new
    // executable already in place.
    ASSERT_TRUE(QFile::remove(executable));
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_qs, executable));
    ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::ExeOwner));
    const FrozenUninstallOperation frozen = scanAndFreeze(locations, clock.now());
    ASSERT_EQ(frozen.executionCandidates.size(), 4);

    QProcess running;
    // A copy of sleep started from inside the bundle serves as the running application. Its 60
    // seconds are meant to outlast the run of the executor.
    running.start(executable, {u"60"_qs});
    ASSERT_TRUE(running.waitForStarted());
    UninstallExecutor executor(locations, nullptr, clock.clock());
    const UninstallExecutionReport report = runToEnd(executor, frozen.executionCandidates);
    // Ended before the first check, so that a fatal one cannot leave the test with the process
    // still running.
    running.kill();
    running.waitForFinished();

    ASSERT_EQ(report.itemResults.size(), 4);
    const QString stillRunning = u"应用仍在运行，请先退出应用后重试。"_qs;
    EXPECT_EQ(report.itemResults.at(0).status, ExecutionReceiptItemStatus::skipped);
    EXPECT_EQ(report.itemResults.at(0).reasonCode, ExecutionResultReasonCode::applicationStillRunning);
    EXPECT_EQ(report.itemResults.at(0).reasonText, stillRunning);
    // The bundle was looked at and skipped, whereas the leftovers were not tried at all. The two
    // statuses keep these cases apart.
    for (qsizetype k = 1; k < 4; ++k) {
        EXPECT_EQ(report.itemResults.at(k).status, ExecutionReceiptItemStatus::notExecuted);
        EXPECT_EQ(report.itemResults.at(k).reasonCode,
                  ExecutionResultReasonCode::notExecutedAfterApplicationFailure);
    }
    EXPECT_EQ(report.movedCount, 0);
    EXPECT_FALSE(report.applicationMoved);
    // Items that were not tried count as failures too: the bundle and its three leftovers make 4,
    // with the bundle first.
    ASSERT_EQ(report.failures.size(), 4);
    EXPECT_EQ(report.failures.first(), (UninstallFailure{application.bundlePath, stillRunning}));
    for (const UninstallItemCandidate &candidate : frozen.executionCandidates)
        EXPECT_TRUE(QFile::exists(candidate.path)) << candidate.path.toStdString();
    // An empty listing shows that nothing went to the trash, not even for a moment that was later
    // undone by hand.
    EXPECT_EQ(runTrashTool(trashList, {}), QString());
    const auto receipt =
        ExecutionReceiptBuilder().build(frozen.plan, resultSetOf(report), QUuid::createUuid());
    // A run that moved nothing must still give results that fit the plan.
    ASSERT_TRUE(receipt) << receipt.error().description().toStdString();
}

TEST_F(UninstallExecutorRealFilesTest, ABundleSwappedAfterItsRecheckStaysAndHoldsBackEveryLeftover)
{
    const FixtureApplication application = makeApplication(locations, 2);
    const FrozenUninstallOperation frozen = scanAndFreeze(locations, clock.now());
    ASSERT_EQ(frozen.executionCandidates.size(), 3);
    const QByteArray bundle = QFile::encodeName(application.bundlePath);
    // The bundle is parked inside the same home, since rename works only within one file system.
    const QByteArray parked = QFile::encodeName(locations.homeDirectory() + u"/Reviewed.app");
    // Between the last look at the bundle and its rename, another folder takes the bundle's name.
    const auto swap = [&] {
        ASSERT_EQ(::rename(bundle.constData(), parked.constData()), 0);
        ASSERT_EQ(::mkdir(bundle.constData(), 0755), 0);
    };
    // Read before the run, while the path still leads to the folder that was scanned.
    const ino_t reviewed = inodeOf(application.bundlePath);

    // The mover calls the swap at the point between the last look and the rename. The lambda holds
    // references to local variables, which stay valid because runToEnd returns only when the run
    // is over.
    UninstallExecutor executor(
        locations, std::make_shared<SystemTrashMover>(locations.trashDirectory(), swap), clock.clock());
    const UninstallExecutionReport report = runToEnd(executor, frozen.executionCandidates);

    ASSERT_EQ(report.itemResults.size(), 3);
    // A changed item, as the check would have called it, never a failure of the system.
    EXPECT_EQ(report.itemResults.at(0).status, ExecutionReceiptItemStatus::skipped);
    EXPECT_EQ(report.itemResults.at(0).reasonCode, ExecutionResultReasonCode::identityChanged);
    EXPECT_EQ(report.itemResults.at(0).reasonText,
              u"目标身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。"_qs);
    // The two leftovers are held back just as they are when the application is still running.
    for (qsizetype k = 1; k < 3; ++k)
        EXPECT_EQ(report.itemResults.at(k).reasonCode,
                  ExecutionResultReasonCode::notExecutedAfterApplicationFailure);
    EXPECT_EQ(report.movedCount, 0);
    EXPECT_NE(inodeOf(application.bundlePath), 0u);
    // The path now leads to the substitute, and the scanned folder, known by its inode, sits under
    // the parked name. Neither may be moved.
    EXPECT_NE(inodeOf(application.bundlePath), reviewed);
    EXPECT_EQ(inodeOf(QFile::decodeName(parked)), reviewed);
    for (const QString &leftover : application.leftoverPaths)
        EXPECT_TRUE(QFile::exists(leftover)) << leftover.toStdString();
    // The substitute must not be left in the trash either, although it had the bundle's name at
    // the time of the rename.
    EXPECT_EQ(runTrashTool(trashList, {}), QString());
    const auto receipt =
        ExecutionReceiptBuilder().build(frozen.plan, resultSetOf(report), QUuid::createUuid());
    ASSERT_TRUE(receipt) << receipt.error().description().toStdString();
}
