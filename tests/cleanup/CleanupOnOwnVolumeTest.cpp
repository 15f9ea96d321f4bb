/*
 * Scans a separately mounted Downloads folder, moves the finds to the Trash and scans again, to
 * show how scanner and executor treat a Trash that lies inside the scanned place. Candidates from
 * the scanner go straight into the executor, and the folder is then inspected on disk. One test
 * follows files through repeated scans, a refused second move and a restore with trash-cli. The
 * other varies what stands at .Trash and checks which folder receives the file.
 */
#include "DiskScanner.h"
#include "TrashCleanupExecutor.h"

#include "CleanupExecutionFixture.h"
#include "FileTreeBuilder.h"
#include "PrivateMountNamespace.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// A cleanup place that is a file system of its own (a Downloads partition, a subvolume) keeps what
// the Trash mover moves in its own Trash folder at its top. Each test runs in a private mount
// namespace with a memory file system mounted over ~/Downloads.

using namespace CleanupExecutionFixture;

namespace {

const QString volumeTrashSkipText = QStringLiteral("废纸篓文件夹中的项目不作为清理候选，已停止下探");

class CleanupOnOwnVolumeTest : public testing::Test
{
protected:
    // Scans with the default arguments and takes the fourth result, which belongs to the downloads
    // location: the default order is caches, logs, crash reports, downloaded installers.
    // Reordering those locations would make this index pick the wrong one.
    CleanupScanResult scanDownloads()
    {
        DiskScanner scanner(locations);
        QFuture<CleanupScanReport> future = scanner.scan({}, {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
        return future.result().results.at(3);
    }

    QString downloads() const { return locations.downloadsDirectory(); }

    TemporaryHome home;
    // Depends on home, so the declaration order of these two members matters.
    StandardLocations locations = home.locations();
    QString uid = QString::number(::geteuid());
};

// Uses lstat, so a symbolic link to a folder does not count as a folder here.
bool isRealFolderAt(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

TEST_F(CleanupOnOwnVolumeTest, ASecondRunOffersNothingFromTheVolumeTrashAndEveryItemRestores)
{
    // The mount below must happen inside the private namespace, so the body stops here when
    // enter() returns false.
    if (!PrivateMountNamespace::enter())
        return;
    ASSERT_TRUE(PrivateMountNamespace::mountFreshVolume(downloads()));
    // Two files have installer extensions, one of them in a subfolder; notes.txt does not match
    // and must stay out of the candidates.
    FileTreeBuilder(downloads())
        .file(QStringLiteral("setup.dmg"), "installer")
        .file(QStringLiteral("kits/tools.pkg"), "package")
        .file(QStringLiteral("notes.txt"), "kept");

    const CleanupScanResult first = scanDownloads();
    ASSERT_EQ(first.candidates.size(), 2);
    TrashCleanupExecutor executor(locations);
    const CleanupExecutionReport moved = runToEnd(executor, first.candidates);
    ASSERT_EQ(moved.movedCount, 2);
    // Per-user Trash folder at the top of the volume, named after the numeric user id, as in
    // .Trash-1000.
    const QString volumeTrash = downloads() + u"/.Trash-" + uid;
    EXPECT_EQ(QDir(volumeTrash + u"/files").entryList(QDir::Files).size(), 2);

    // The Trash's own entries are no candidates, however many runs follow.
    for (int run = 2; run <= 3; ++run) {
        const CleanupScanResult next = scanDownloads();
        EXPECT_TRUE(next.candidates.isEmpty()) << run;
        const ScanCoverage &coverage = next.coverage.at(0);
        // Skipping the Trash is reported as an issue but does not count as a gap:
        // affectsCompleteness is false, so the scan is still completed.
        EXPECT_EQ(coverage.status, CoverageStatus::completed);
        ASSERT_EQ(coverage.issues.size(), 1);
        EXPECT_EQ(coverage.issues[0].kind, ScanIssueKind::policySkip);
        EXPECT_EQ(coverage.issues[0].path, volumeTrash);
        EXPECT_EQ(coverage.issues[0].message, volumeTrashSkipText);
        EXPECT_FALSE(coverage.issues[0].affectsCompleteness);
    }

    // Had they been offered, this is what moving them would have done: refused by the last re-check.
    QList<CleanupFileCandidate> fromTheTrash = first.candidates;
    // Copies of the first candidates with nothing but the path changed to where the files now lie.
    // This assumes the Trash kept the file names, which holds as the two differ and the Trash
    // started out empty.
    for (CleanupFileCandidate &candidate : fromTheTrash)
        candidate.setPath(volumeTrash + u"/files/" + QFileInfo(candidate.path()).fileName());
    const CleanupExecutionReport refused = runToEnd(executor, fromTheTrash);
    EXPECT_EQ(refused.movedCount, 0);
    for (const ExecutionItemResult &result : refused.itemResults)
        EXPECT_EQ(result.reasonText, QStringLiteral("文件位于废纸篓文件夹中，不再移动，已安全跳过。"));

    const QString trashList = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    const QString trashRestore = QStandardPaths::findExecutable(QStringLiteral("trash-restore"));
    ASSERT_FALSE(trashList.isEmpty() || trashRestore.isEmpty()) << "trash-cli is missing; run scripts/setup";
    const QString listing = runTrashTool(trashList, {});
    for (const CleanupFileCandidate &candidate : first.candidates) {
        // The leading space and the trailing newline tie the match to a whole path at the end of a
        // line, so a longer path that merely contains this one is not accepted.
        EXPECT_TRUE(listing.contains(u' ' + candidate.path() + u'\n')) << listing.toStdString();
        // The tool asks which entry to restore; the input "0" picks the first one listed for this
        // path.
        runTrashTool(trashRestore, {candidate.path()}, "0\n");
    }
    QFile installer(downloads() + u"/setup.dmg");
    ASSERT_TRUE(installer.open(QIODevice::ReadOnly));
    EXPECT_EQ(installer.readAll(), "installer");
    QFile package(downloads() + u"/kits/tools.pkg");
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    EXPECT_EQ(package.readAll(), "package");
    EXPECT_TRUE(runTrashTool(trashList, {}).trimmed().isEmpty());
}

TEST_F(CleanupOnOwnVolumeTest, TheAdministratorsTrashIsUsedOnlyWhenItIsASafeStickyFolder)
{
    if (!PrivateMountNamespace::enter())
        return;
    ASSERT_TRUE(PrivateMountNamespace::mountFreshVolume(downloads()));
    const QString shared = downloads() + u"/.Trash";
    const QString own = downloads() + u"/.Trash-" + uid;
    // Each row prepares one state of the shared .Trash and names the folder that must receive the
    // file. Just a real folder with the sticky bit leads to .Trash/<uid>; without the bit, or
    // through a link, the user's own .Trash-<uid> is used.
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        QString expectedTrash;
    } table[] = {
        {"a sticky folder", [&] { ASSERT_EQ(::mkdir(QFile::encodeName(shared).constData(), 01777), 0); },
         shared + u'/' + uid},
        {"a folder without the sticky bit",
         [&] { ASSERT_EQ(::mkdir(QFile::encodeName(shared).constData(), 0777), 0); }, own},
        {"a link to a sticky folder",
         [&] {
             // The link's target has the sticky bit itself, so this row fails if the check follows
             // the link instead of looking at it. The target is relative and resolves next to the
             // link.
             ASSERT_EQ(::mkdir(QFile::encodeName(downloads() + u"/sticky").constData(), 01777), 0);
             ASSERT_EQ(::symlink("sticky", QFile::encodeName(shared).constData()), 0);
         },
         own},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row left behind, hidden Trash folders included, as a leftover
        // .Trash would make the next mkdir fail. Links are removed as files so that the link goes
        // and not the contents of its target.
        for (const QString &entry :
             QDir(downloads()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFileInfo(downloads() + u'/' + entry).isSymLink()
                            ? QFile::remove(downloads() + u'/' + entry)
                            : QDir(downloads() + u'/' + entry).removeRecursively());
        ::chmod(QFile::encodeName(downloads()).constData(), 0755);
        row.prepare();
        FileTreeBuilder(downloads()).file(QStringLiteral("setup.dmg"), "installer");

        const CleanupScanResult found = scanDownloads();
        ASSERT_EQ(found.candidates.size(), 1);
        TrashCleanupExecutor executor(locations);
        ASSERT_EQ(runToEnd(executor, found.candidates).movedCount, 1);
        EXPECT_TRUE(QFile::exists(row.expectedTrash + u"/files/setup.dmg"));
        // The info file beside the moved file records where it came from, which restoring depends
        // on.
        EXPECT_TRUE(QFile::exists(row.expectedTrash + u"/info/setup.dmg.trashinfo"));
        EXPECT_TRUE(isRealFolderAt(row.expectedTrash));
        // Neither Trash folder is offered back.
        EXPECT_TRUE(scanDownloads().candidates.isEmpty());
    }
}
