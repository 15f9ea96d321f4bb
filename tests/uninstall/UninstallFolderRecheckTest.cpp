/*
 * Freezes a fixture application with two leftovers, applies one change deep inside the bundle or
 * the cache folder, and runs the executor on the frozen candidates. The changed item has to be
 * skipped and stay on disk. A changed bundle also holds back its leftovers, while a changed cache
 * folder affects nothing but itself. The order of steps carries the test: the seed file is written
 * before the scan and the change is made after it.
 */
#include "UninstallExecutor.h"

#include "ExecutionReceiptBuilder.h"
#include "FileTreeBuilder.h"
#include "FixedClock.h"
#include "TemporaryHome.h"
#include "UninstallExecutionFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

// The application bundle or a leftover folder whose contents change below its top level after the
// scan keeps its own status (size, time, identity): only measuring its tree again shows the change.

namespace {

using namespace UninstallExecutionFixture;
using Status = ExecutionReceiptItemStatus;
using Code = ExecutionResultReasonCode;

// One sentence serves for every kind of change in the table, whether it alters sizes, times or
// just the entries.
const QString folderChangedText = u"目标容量或修改时间已变化，请重新扫描后再决定。"_qs;

struct FolderChange
{
    // Also a key: the test looks for "unchanged" here to choose its expectations, so renaming that
    // row changes what is checked.
    const char *what;
    // Changes the cache folder, given as a tree builder over it and the home folder.
    std::function<void(FileTreeBuilder &folder, const QString &home)> change;
};

} // namespace

TEST(UninstallFolderRecheckTest, AFolderChangedBelowItsTopLevelAfterTheScanStaysWithTheMetadataCode)
{
    const FolderChange changes[] = {
        {"unchanged", [](FileTreeBuilder &, const QString &) {}},
        {"1 MiB added two levels down",
         [](FileTreeBuilder &folder, const QString &) {
             // The folder a/b exists since before the scan, so a new file in it touches the
             // entries of b only and leaves the top folder's own times alone.
             folder.file(u"a/b/new.bin"_qs, QByteArray(1 << 20, 'n'));
         }},
        {"empty file added two levels down",
         [](FileTreeBuilder &folder, const QString &) { folder.file(u"a/b/empty"_qs); }},
        {"outside file moved in",
         [](FileTreeBuilder &folder, const QString &home) {
             // Made outside the folder and then renamed in, so that it arrives without being
             // written there.
             FileTreeBuilder(home).file(u"outside.dat"_qs, "outside");
             // A failed ASSERT in here returns from the lambda only; the run after it still takes
             // place.
             ASSERT_TRUE(QFile::rename(home + u"/outside.dat", folder.path(u"a/b/outside.dat"_qs)));
         }},
        {"link put in",
         [](FileTreeBuilder &folder, const QString &home) { folder.symlink(u"a/b/link"_qs, home); }},
        {"folder added", [](FileTreeBuilder &folder, const QString &) { folder.directory(u"a/b/c"_qs); }},
        {"file grown", [](FileTreeBuilder &folder,
                          const QString &) { folder.file(u"a/b/keep.bin"_qs, QByteArray(1 << 20, 'k')); }},
        {"file removed",
         [](FileTreeBuilder &folder, const QString &) {
             ASSERT_TRUE(QFile::remove(folder.path(u"a/b/keep.bin"_qs)));
         }},
    };
    // The whole table runs twice, first against the cache folder and then against the bundle, with
    // a new home for each run.
    for (const bool bundleChanges : {false, true}) {
        for (const FolderChange &row : changes) {
            SCOPED_TRACE(std::string(bundleChanges ? "bundle: " : "cache folder: ") + row.what);
            const TemporaryHome home;
            const StandardLocations locations = home.locations();
            const FixtureApplication application = makeApplication(locations, 2);
            // The first leftover path is the cache folder that the trace speaks of.
            const QString changed = bundleChanges ? application.bundlePath : application.leftoverPaths.at(0);
            FileTreeBuilder folder(changed);
            // Needed before the scan: it creates a/b and gives the rows that grow or remove a file
            // something that the snapshot already counts.
            folder.file(u"a/b/keep.bin"_qs, "kept");
            FixedClock clock;
            const FrozenUninstallOperation frozen = scanAndFreeze(locations, clock.now());
            ASSERT_EQ(frozen.executionCandidates.size(), 3);
            row.change(folder, home.path());

            // No mover is injected, yet the moves are expected to succeed, so these runs use the
            // executor's own way of moving.
            UninstallExecutor executor(locations, nullptr, clock.clock());
            const UninstallExecutionReport report = runToEnd(executor, frozen.executionCandidates);
            // The string_view makes this compare characters; two plain char pointers would compare
            // addresses.
            const bool unchanged = row.what == std::string_view("unchanged");
            for (qsizetype k = 0; k < frozen.executionCandidates.size(); ++k) {
                const UninstallItemCandidate &candidate = frozen.executionCandidates.at(k);
                const ExecutionItemResult &result = report.itemResults.at(k);
                // The second part covers the bundle and the other leftover when only the cache
                // folder changed. With a changed bundle no item gets here.
                if (unchanged || (candidate.path != changed && !bundleChanges)) {
                    EXPECT_EQ(result.status, Status::succeeded) << result.reasonText.toStdString();
                    // The bytes measured at the move, which are the scan's.
                    EXPECT_EQ(result.actualBytes, candidate.allocatedBytes);
                } else if (candidate.path == changed) {
                    EXPECT_EQ(result.status, Status::skipped);
                    EXPECT_EQ(result.reasonCode, Code::metadataChanged);
                    EXPECT_EQ(result.reasonText, folderChangedText);
                    // Holds for the row that removes a file as well, since it takes keep.bin and
                    // leaves its folder.
                    EXPECT_TRUE(QFile::exists(changed + u"/a/b"));
                } else {
                    // A leftover held back because the bundle stayed.
                    EXPECT_EQ(result.status, Status::notExecuted);
                    EXPECT_TRUE(QFile::exists(candidate.path));
                }
            }
            // Of three items, all move when nothing changed, none when the bundle changed, and two
            // when only the cache folder did.
            EXPECT_EQ(report.movedCount, unchanged ? 3 : bundleChanges ? 0 : 2);
            const auto receipt =
                ExecutionReceiptBuilder().build(frozen.plan, resultSetOf(report), QUuid::createUuid());
            // A mix of moved, skipped and held-back items still has to give a valid receipt. The
            // streamed error is read only if the expectation fails.
            EXPECT_TRUE(receipt) << receipt.error().description().toStdString();
        }
    }
}
