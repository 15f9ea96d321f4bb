/*
 * Checks the path of one file from scan entry to receipt: the factory freezes an entry into a plan
 * item using the identity it reads from disk, and the executor compares that item with the disk
 * again before asking a mover to act. Tests change the disk between those two steps, or during the
 * move itself, and then look at the receipt and at the files left behind. The real mover works on
 * the temporary home's Trash, while the injected one records requests and returns chosen errors.
 * Receipt totals and equality are tested without a disk.
 */
#include "SpaceAnalysisTrashExecutor.h"
#include "SpaceAnalysisTrashCandidateFactory.h"
#include "SpaceAnalysisTrashReceipt.h"

#include "FileFacts.h"
#include "FileTreeBuilder.h"
#include "FixedClock.h"
#include "InjectedTrashMover.h"
#include "SystemTrashMover.h"
#include "TemporaryHome.h"
#include "TrashTool.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <sys/stat.h>
#include <utility>

namespace {

const QString restoreHint = QStringLiteral("已移入废纸篓；如需恢复，请在文件管理器的废纸篓中放回原处。");

// A temporary home with a scanned folder "Scans" inside it, entries made the way the scan makes
// them, and the executor's answers awaited on the real worker.
class SpaceTrashExecutorTest : public testing::Test
{
protected:
    // The path is only composed, never looked up, so an entry can describe a file that is missing.
    // The sizes are made up too: a plan whose logical size is not 5 must have read it from the
    // disk.
    SpaceAnalysisEntry entryFor(const QString &relative,
                                SpaceAnalysisEntryKind kind = SpaceAnalysisEntryKind::regularFile)
    {
        SpaceAnalysisEntry entry;
        entry.path = scans.path(relative);
        entry.displayName = relative.section(u'/', -1);
        entry.kind = kind;
        entry.allocatedBytes = 8192;
        entry.logicalBytes = 5;
        entry.rootPath = scans.root();
        return entry;
    }

    // Writes the file and plans it at once, so whatever a test does to the path afterwards counts
    // as a change after the freeze. A failed plan is recorded with EXPECT, since ASSERT cannot be
    // used in a function that returns a value, and a default item is handed back instead of
    // reading an empty result.
    SpaceAnalysisTrashPlanItem frozen(const QString &relative, const QByteArray &contents = "large")
    {
        scans.file(relative, contents);
        auto item = SpaceAnalysisTrashCandidateFactory::planItem(entryFor(relative));
        EXPECT_TRUE(item.has_value());
        return item.value_or(SpaceAnalysisTrashPlanItem{});
    }

    // The wait keeps the test thread's event loop turning, so work posted back to it can complete.
    // Should the wait time out, the failure is recorded and result() then blocks until the future
    // has an answer.
    static SpaceAnalysisTrashReceiptItem moved(SpaceAnalysisTrashExecutor &executor,
                                               const SpaceAnalysisTrashPlanItem &item,
                                               const QSet<QString> &roots)
    {
        QFuture<SpaceAnalysisTrashReceiptItem> future = executor.move(item, roots);
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }));
        return future.result();
    }

    // Declared before scans, whose initialiser reads home.path(); members are built in declaration
    // order and destroyed in reverse.
    TemporaryHome home;
    FileTreeBuilder scans{home.path() + u"/Scans"};
    FixedClock clock;
};

} // namespace

TEST_F(SpaceTrashExecutorTest, FreezingReadsTheIdentityFromTheDiskAndRefusesWhatIsNoLongerARegularFile)
{
    // A whole-second time is set so that the plan's seconds can be compared with a literal.
    // Writing a file below Tool.app makes Tool.app itself a folder, so it is no regular file
    // either.
    scans.file(QStringLiteral("movie.mov"), "frames")
        .modified(QStringLiteral("movie.mov"), QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC))
        .symlink(QStringLiteral("link.mov"), scans.path(QStringLiteral("movie.mov")))
        .directory(QStringLiteral("folder"))
        .file(QStringLiteral("Tool.app/Contents/Info.plist"), "plist");

    SpaceAnalysisEntry regular = entryFor(QStringLiteral("movie.mov"));
    regular.linkGroupID = QStringLiteral("1:2");
    regular.isDatalessPlaceholder = true;
    const auto item = SpaceAnalysisTrashCandidateFactory::planItem(regular);
    ASSERT_TRUE(item.has_value());
    struct stat status = {};
    ASSERT_EQ(::lstat(QFile::encodeName(regular.path).constData(), &status), 0);
    // The values come from two sources: 8192 is the entry's allocated size carried over, while 6
    // is the length of "frames" on disk and not the entry's claim of 5.
    EXPECT_EQ(*item, (SpaceAnalysisTrashPlanItem{regular.path, u"movie.mov"_qs, scans.root(), 8192, 6,
                                                 quint64(status.st_dev), quint64(status.st_ino),
                                                 1'700'000'000, qint64(status.st_mtim.tv_nsec), true, true}));

    SpaceAnalysisEntry inexact = entryFor(QStringLiteral("movie.mov"));
    // The same path froze successfully a moment ago, so this flag alone must cause the refusal.
    inexact.pathIsExact = false;
    const struct
    {
        SpaceAnalysisEntry entry;
        SpaceAnalysisTrashPlanError error;
        QString description;
    } refused[]{
        {entryFor(QStringLiteral("link.mov"), SpaceAnalysisEntryKind::symbolicLink),
         SpaceAnalysisTrashPlanError::notARegularFile(scans.path(QStringLiteral("link.mov"))),
         u"“"_qs + scans.path(QStringLiteral("link.mov")) +
             u"”不是常规文件（可能是目录或符号链接），本轮不处理。"_qs},
        {entryFor(QStringLiteral("folder"), SpaceAnalysisEntryKind::directory),
         SpaceAnalysisTrashPlanError::notARegularFile(scans.path(QStringLiteral("folder"))),
         {}},
        {entryFor(QStringLiteral("Tool.app"), SpaceAnalysisEntryKind::package),
         SpaceAnalysisTrashPlanError::notARegularFile(scans.path(QStringLiteral("Tool.app"))),
         {}},
        {entryFor(QStringLiteral("gone.mov")),
         SpaceAnalysisTrashPlanError::pathLookupFailed(scans.path(QStringLiteral("gone.mov")), ENOENT),
         u"无法读取“"_qs + scans.path(QStringLiteral("gone.mov")) + u"”的当前状态，已从计划中排除。"_qs},
        // Its text names an existing file, but not the file the scan found.
        {inexact, SpaceAnalysisTrashPlanError::pathLookupFailed(inexact.path, EILSEQ), {}},
    };
    for (const auto &row : refused) {
        const auto result = SpaceAnalysisTrashCandidateFactory::planItem(row.entry);
        ASSERT_FALSE(result.has_value()) << row.entry.path.toStdString();
        EXPECT_EQ(result.error(), row.error) << row.entry.path.toStdString();
        if (!row.description.isEmpty()) {
            EXPECT_EQ(result.error().description(), row.description);
        }
    }
}

// Covers one successful move and three refusals with the same executor and the real mover. Each
// refusal starts from a correctly frozen item and alters one thing: the content, the file behind
// the path, or the permitted roots.
TEST_F(SpaceTrashExecutorTest, MovesIntoTheHomesTrashAndRefusesWhatChangedAfterTheFreeze)
{
    const QString trashList = QStandardPaths::findExecutable(QStringLiteral("trash-list"));
    ASSERT_FALSE(trashList.isEmpty()) << "trash-cli is missing; run scripts/setup";
    SpaceAnalysisTrashExecutor executor(std::make_shared<SystemTrashMover>(home.locations().trashDirectory()),
                                        clock.clock());
    const QSet<QString> roots{scans.root()};

    const SpaceAnalysisTrashPlanItem plain = frozen(QStringLiteral("视频/旅行 素材.mov"));
    // Taken before the move, while the path still exists. Finding the same inode in the Trash
    // later shows that the file itself was renamed there and not copied.
    const ino_t plainInode = inodeOf(plain.path);
    const SpaceAnalysisTrashReceiptItem movedItem = moved(executor, plain, roots);
    EXPECT_EQ(movedItem, (SpaceAnalysisTrashReceiptItem{plain.path, plain.displayName,
                                                        ExecutionResultReasonCode::movedToTrash, restoreHint,
                                                        plain.allocatedBytes, true, clock.now()}));
    EXPECT_EQ(movedItem.reasonCodeText(), u"execution.movedToTrash"_qs);
    EXPECT_FALSE(QFile::exists(plain.path));
    EXPECT_EQ(inodeOf(home.locations().trashDirectory() + u"/files/旅行 素材.mov"), plainInode);
    // The listing must name the original path, including its space and Chinese characters, which
    // shows that another program can read where the file came from. The leading space and closing
    // newline keep a longer path from matching.
    const QString listing = runTrashTool(trashList, {});
    EXPECT_TRUE(listing.contains(u' ' + plain.path + u'\n')) << listing.toStdString();

    const SpaceAnalysisTrashPlanItem touched = frozen(QStringLiteral("touched.bin"));
    scans.file(QStringLiteral("touched.bin"), "larger now");
    const SpaceAnalysisTrashPlanItem replaced = frozen(QStringLiteral("replaced.bin"));
    // The copy has the same 5 bytes and exists alongside the original, so its inode must differ.
    // Renaming it over the frozen path swaps the file without changing name or size, and identity
    // is the reason expected even if the times differ as well.
    scans.file(QStringLiteral("copy.bin"), "large");
    ASSERT_EQ(::rename(QFile::encodeName(scans.path(QStringLiteral("copy.bin"))).constData(),
                       QFile::encodeName(replaced.path).constData()),
              0);
    const SpaceAnalysisTrashPlanItem outside = frozen(QStringLiteral("outside.bin"));
    const struct
    {
        SpaceAnalysisTrashPlanItem item;
        QSet<QString> roots;
        QString code;
        QString text;
    } refusals[]{
        {touched, roots, u"execution.skip.metadataChanged"_qs,
         u"文件容量或修改时间已变化，请重新扫描后再决定。"_qs},
        {replaced, roots, u"execution.skip.identityChanged"_qs,
         u"文件身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。"_qs},
        // Only the plan's own roots are allowed.
        {outside,
         {home.path() + u"/Elsewhere"},
         u"execution.skip.pathOutsideAllowedRoot"_qs,
         u"扫描根路径不在允许的清理范围内，已安全跳过。"_qs},
    };
    for (const auto &row : refusals) {
        const SpaceAnalysisTrashReceiptItem result = moved(executor, row.item, row.roots);
        EXPECT_EQ(result.reasonCodeText(), row.code) << row.item.path.toStdString();
        EXPECT_EQ(result.text, row.text);
        EXPECT_FALSE(result.movedToTrash);
        // A refused item still reports its allocated size, so this number alone says nothing about
        // what was moved; the flag does.
        EXPECT_EQ(result.bytes, row.item.allocatedBytes);
        EXPECT_TRUE(QFile::exists(row.item.path));
    }
}

// Planning succeeds for a file in the Trash, so the refusal belongs to the executor. Each root is
// also passed as an allowed root, which rules out the ordinary scope check as the cause; the
// reason code is the same as for that check and only the text tells them apart.
TEST_F(SpaceTrashExecutorTest, NothingInsideTheHomeTrashMovesWhateverScopeItWasFoundIn)
{
    const QString trash = home.locations().trashDirectory();
    FileTreeBuilder trashTree(trash);
    trashTree.file(QStringLiteral("files/album/clip.mov"), "trashed")
        .file(QStringLiteral("info/album.trashinfo"), "[Trash Info]");
    auto mover = std::make_shared<InjectedTrashMover>();
    SpaceAnalysisTrashExecutor executor(mover, clock.clock());
    // The Trash itself, a folder inside it, and a folder holding it as the scope root.
    for (const QString &root : QStringList{trash, trash + u"/files", trash + u"/files/album", home.path() + u"/.local"}) {
        SpaceAnalysisEntry entry;
        entry.path = trash + u"/files/album/clip.mov";
        entry.displayName = QStringLiteral("clip.mov");
        entry.kind = SpaceAnalysisEntryKind::regularFile;
        entry.logicalBytes = 7;
        entry.rootPath = root;
        const auto item = SpaceAnalysisTrashCandidateFactory::planItem(entry);
        ASSERT_TRUE(item.has_value()) << root.toStdString();
        const SpaceAnalysisTrashReceiptItem result = moved(executor, *item, {root});
        EXPECT_FALSE(result.movedToTrash) << root.toStdString();
        EXPECT_EQ(result.reasonCodeText(), u"execution.skip.pathOutsideAllowedRoot"_qs) << root.toStdString();
        EXPECT_EQ(result.text, u"文件位于废纸篓文件夹中，不再移动，已安全跳过。"_qs);
    }
    EXPECT_TRUE(mover->requestedPaths().isEmpty());
    EXPECT_TRUE(QFile::exists(trash + u"/files/album/clip.mov"));
}

// The link leads to the very file that was frozen, so device, inode, size and time still match.
// What must stop the move is the link found in the path, here the root itself and not a folder
// below it.
TEST_F(SpaceTrashExecutorTest, AScopeRootReplacedByALinkMovesNothing)
{
    const SpaceAnalysisTrashPlanItem item = frozen(QStringLiteral("clip.mov"));
    // The real folder moves away and a link to it takes the root's name: the same file is reachable
    // under the frozen path, but not through real folders.
    const QString away = home.path() + u"/Moved";
    ASSERT_TRUE(QDir().rename(scans.root(), away));
    ASSERT_TRUE(QFile::link(away, scans.root()));
    auto mover = std::make_shared<InjectedTrashMover>();
    SpaceAnalysisTrashExecutor executor(mover, clock.clock());

    const SpaceAnalysisTrashReceiptItem result = moved(executor, item, {scans.root()});
    EXPECT_EQ(result.reasonCodeText(), u"execution.skip.symbolicLinkDetected"_qs);
    EXPECT_EQ(result.text, u"路径中出现符号链接，执行前安全复验已拒绝处理。"_qs);
    EXPECT_TRUE(mover->requestedPaths().isEmpty());
}

// Errors from the mover arise after the executor's own checks have passed. EXDEV ends in the
// general failure code with the system's description appended, while EROFS is reported as a
// permission problem with a fixed text.
TEST_F(SpaceTrashExecutorTest, ARefusedMoveGivesTheSystemsReasonAndAMovedPlaceholderWarnsOfTheDownload)
{
    auto mover = std::make_shared<InjectedTrashMover>();
    SpaceAnalysisTrashExecutor executor(mover, clock.clock());
    const SpaceAnalysisTrashPlanItem crossing = frozen(QStringLiteral("crossing.bin"));
    const SpaceAnalysisTrashPlanItem readOnly = frozen(QStringLiteral("readonly.bin"));
    SpaceAnalysisTrashPlanItem placeholder = frozen(QStringLiteral("cloud.bin"));
    // Set on the frozen item by hand; the file on disk is untouched, so the checks still pass and
    // the move goes through.
    placeholder.isDatalessPlaceholder = true;
    mover->setFailure(crossing.path, SystemError::fromErrno(EXDEV));
    mover->setFailure(readOnly.path, SystemError::fromErrno(EROFS));

    const struct
    {
        SpaceAnalysisTrashPlanItem item;
        QString code;
        QString text;
        bool moved;
    } table[]{
        {crossing, u"execution.move.systemFailure"_qs,
         u"安全复验已通过，但系统移动到废纸篓失败："_qs + SystemError::fromErrno(EXDEV).description, false},
        {readOnly, u"execution.move.permissionDenied"_qs,
         u"安全复验已通过，但系统因权限原因未能将项目移入废纸篓。"_qs, false},
        {placeholder, u"execution.movedToTrash"_qs,
         restoreHint + u"该项移动前是云端占位文件，移动过程可能已触发下载或占用额外空间。"_qs, true},
    };
    for (const auto &row : table) {
        const SpaceAnalysisTrashReceiptItem result = moved(executor, row.item, {scans.root()});
        EXPECT_EQ(result.reasonCodeText(), row.code) << row.item.path.toStdString();
        EXPECT_EQ(result.text, row.text);
        EXPECT_EQ(result.movedToTrash, row.moved);
        EXPECT_EQ(result.bytes, row.item.allocatedBytes);
    }
    EXPECT_EQ(mover->movedPaths(), QList<QString>{placeholder.path});
}

TEST(SpaceTrashReceiptTest, OnlyMovedItemsCountAndTheTotalNeverWraps)
{
    // Every item carries the moved reason code whatever its flag, so the counts below can only
    // follow movedToTrash.
    const auto item = [](qint64 bytes, bool moved) {
        return SpaceAnalysisTrashReceiptItem{
            u"/s/a"_qs, u"a"_qs, ExecutionResultReasonCode::movedToTrash, {}, bytes, moved, {}};
    };
    // Two moved items of this size would overflow qint64 when added; the expected total stays at
    // the maximum. In the mixed row 100 and 300 count and 200 does not, giving 400.
    const qint64 max = std::numeric_limits<qint64>::max();
    const struct
    {
        QList<SpaceAnalysisTrashReceiptItem> items;
        qsizetype count;
        qint64 bytes;
    } table[]{
        {{}, 0, 0},
        {{item(100, false), item(200, false)}, 0, 0},
        {{item(100, true), item(200, false), item(300, true)}, 2, 400},
        {{item(max, true), item(max, true)}, 2, max},
    };
    for (const auto &row : table) {
        SpaceAnalysisTrashReceipt receipt;
        receipt.items = row.items;
        EXPECT_EQ(receipt.movedCount(), row.count);
        EXPECT_EQ(receipt.movedBytes(), row.bytes);
    }

    SpaceAnalysisTrashReceipt first;
    first.items = {item(100, true)};
    SpaceAnalysisTrashReceipt cancelled = first;
    cancelled.cancelled = true;
    EXPECT_NE(first, cancelled);
    const SpaceAnalysisTrashPlanItem planItem{u"/s/a"_qs, u"a"_qs, u"/s"_qs, 1, 2, 3, 4, 5, 6, true, false};
    SpaceAnalysisTrashPlanItem same = planItem;
    EXPECT_EQ(same, planItem);
    EXPECT_EQ(qHash(same), qHash(planItem));
    // Was 6; a single nanosecond is enough to make two items unequal, which matters for files
    // rewritten within the same second.
    same.modifiedNanoseconds = 7;
    EXPECT_NE(same, planItem);
}

TEST_F(SpaceTrashExecutorTest, AFolderSwappedForALinkAfterTheCheckNeverLetsAnotherFileMove)
{
    const SpaceAnalysisTrashPlanItem item = frozen(QStringLiteral("sub/clip.mov"));
    const ino_t checkedInode = inodeOf(item.path);
    FileTreeBuilder elsewhere(home.path() + u"/Elsewhere");
    // Same name and same content as the frozen file, so only the inode can show which of the two
    // ended up in the Trash.
    elsewhere.file(QStringLiteral("clip.mov"), "large");
    bool swapped = false;
    // Called by the mover, and acts on the first call only. The folder sub is renamed first to
    // free its name for the link, which then points at the other folder.
    const auto swap = [&] {
        if (std::exchange(swapped, true))
            return;
        ASSERT_TRUE(QDir().rename(scans.path(QStringLiteral("sub")), scans.path(QStringLiteral("sub-away"))));
        ASSERT_TRUE(QFile::link(elsewhere.root(), scans.path(QStringLiteral("sub"))));
    };
    SpaceAnalysisTrashExecutor executor(
        std::make_shared<SystemTrashMover>(home.locations().trashDirectory(), swap), clock.clock());

    const SpaceAnalysisTrashReceiptItem result = moved(executor, item, {scans.root()});
    // Without this, the test could pass although the hook never ran.
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(QFile::exists(elsewhere.path(QStringLiteral("clip.mov"))));
    // The move went through the folder the check walked, which still lies inside the scope under
    // its new name: the file moved is the one examined, never the one behind the link.
    EXPECT_TRUE(result.movedToTrash);
    EXPECT_FALSE(QFile::exists(scans.path(QStringLiteral("sub-away/clip.mov"))));
    EXPECT_EQ(inodeOf(home.locations().trashDirectory() + u"/files/clip.mov"), checkedInode);
}
