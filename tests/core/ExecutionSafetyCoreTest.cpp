/*
 * Checks the last look at a scanned file before it goes to the Trash. The fixture tests build a
 * small home in a temporary folder, record a candidate, often change the disk or the record, and
 * then ask validateCleanup for a verdict. The order matters: a snapshot taken after the change
 * would match the disk and prove nothing. A pass hands back an open parent folder, a name and an
 * identity; a refusal carries a reason code and an exact text. The last two tests need no files
 * and cover failed moves and path comparison.
 */
#include "ExecutionSafetyCore.h"

#include "FileTreeBuilder.h"
#include "RecordedCandidates.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using Code = ExecutionResultReasonCode;

namespace {

const QString rootOutsideText = QStringLiteral("扫描根路径不在允许的清理范围内，已安全跳过。");
const QString itemOutsideText = QStringLiteral("文件路径已超出扫描根目录，已安全跳过。");
const QString linkText = QStringLiteral("路径中出现符号链接，执行前安全复验已拒绝处理。");
const QString parentTypeText = QStringLiteral("文件的上级路径类型已变化，不再是目录，已安全跳过。");
const QString fileTypeText = QStringLiteral("文件类型已变化，目标不再是扫描时的普通文件，已安全跳过。");
const QString identityText =
    QStringLiteral("文件身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。");
const QString metadataText = QStringLiteral("文件容量或修改时间已变化，请重新扫描后再决定。");
const QString componentGoneText =
    QStringLiteral("原路径组件路径已不存在或路径结构已变化，执行前路径复验未通过。");
const QString fileGoneText = QStringLiteral("原文件路径已不存在或路径结构已变化，执行前路径复验未通过。");

// ASSERT_EQ in a void helper returns from the helper alone, so the calling arrange step still runs
// on after a failed rename.
void rename(const QString &from, const QString &to)
{
    ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
        << from.toStdString();
}

// Sets access and modification time to the same instant, down to the nanosecond, so that two files
// can be given equal times or times one step apart. A link would be stamped itself, not its
// target.
void setModified(const QString &path, time_t seconds, long nanoseconds)
{
    const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Uses lstat, so a link is described as a link. The check is an EXPECT because ASSERT cannot be
// used in a function that returns a value.
struct stat statusOf(const QString &path)
{
    // Zeroed first, so a failed lstat hands back zeros and not leftover stack bytes.
    struct stat status
    {
    };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// Turns a verdict round for the refusal tests: an empty optional means the item passed, a filled
// one holds the code and text of the refusal.
std::optional<ExecutionValidationFailure> failureOf(const ExecutionSafetyCore::Validation &validation)
{
    if (validation)
        return std::nullopt;
    return validation.error();
}

// The members build on one another in the order they are declared: dir gives home, home gives
// root, and root gives tree and allowed. Moving one above its source would use it before it is
// set. GoogleTest makes a fresh fixture for each test, so no files carry over.
class ExecutionSafetyCoreTest : public testing::Test
{
protected:
    // QTemporaryDir opens its folder to the owner alone. With 0755 other users can search it too,
    // so a check that runs as another user would still get as far as the folder under test.
    void SetUp() override { ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0); }

    // Takes the snapshot at the moment of the call. The file must exist by then, and the change
    // under test has to come afterwards.
    CleanupFileCandidate record(const QString &relative) const
    {
        return RecordedCandidates::cleanupFile(root, tree.path(relative));
    }

    QTemporaryDir dir;
    QString home = dir.path() + u"/home";
    QString root = home + u"/Library/Caches";
    QString logs = home + u"/Library/Logs";
    QString linked = home + u"/Library/Linked";
    FileTreeBuilder tree{root};
    // Logs and Linked are allowed on purpose: a row that escapes into Logs, or starts at the link
    // Linked, then cannot be refused merely because that folder is missing from the set.
    QSet<QString> allowed{root, logs, linked};
};

} // namespace

TEST_F(ExecutionSafetyCoreTest, AnUnchangedFileHandsBackItsFolderHandleAndName)
{
    tree.file(QStringLiteral("App/cache.db"), "cache");
    auto validated = ExecutionSafetyCore::validateCleanup(record(QStringLiteral("App/cache.db")), allowed);
    ASSERT_TRUE(validated) << validated.error().reasonText.toStdString();
    EXPECT_EQ(validated->name, "cache.db");
    EXPECT_EQ(validated->path, tree.path(QStringLiteral("App/cache.db")));
    struct stat folder;
    // The handle must be open on the file's direct parent, App, and not on the scan root, so the
    // inode read through it is compared with App's.
    ASSERT_EQ(::fstat(validated->parentDirectory.get(), &folder), 0);
    EXPECT_EQ(folder.st_ino, statusOf(tree.path(QStringLiteral("App"))).st_ino);

    // Roots and paths are compared after standardisation; links above the root are not examined.
    CleanupFileCandidate untidy = record(QStringLiteral("App/cache.db"));
    // No folder x exists, so the dot-dot has to be removed from the text; walking the path on disk
    // would fail at x.
    untidy.setRootPath(root + u"/x/../");
    untidy.setPath(root + u"/./App//cache.db");
    validated = ExecutionSafetyCore::validateCleanup(untidy, allowed);
    ASSERT_TRUE(validated);
    EXPECT_EQ(validated->path, tree.path(QStringLiteral("App/cache.db")));

    // This link stands above the scan root and is accepted. A link at the root itself, or anywhere
    // below it, is refused in the table further down.
    const QString linkedHome = dir.path() + u"/linked-home";
    ASSERT_TRUE(QFile::link(home, linkedHome));
    CleanupFileCandidate throughLink = record(QStringLiteral("App/cache.db"));
    throughLink.setRootPath(linkedHome + u"/Library/Caches");
    throughLink.setPath(linkedHome + u"/Library/Caches/App/cache.db");
    // The allowed set holds the root as spelled through the link. The comparison goes by that
    // text, so the set need not contain the real folder.
    EXPECT_TRUE(ExecutionSafetyCore::validateCleanup(throughLink, {throughLink.rootPath()}));
}

// The same file is reached by its plain path and through a linked home, and both must yield one
// identity. The file's status is read separately with lstat to have something independent to
// compare with.
TEST_F(ExecutionSafetyCoreTest, ThePassedItemCarriesWhatTheCheckSawForTheMove)
{
    tree.file(QStringLiteral("App/cache.db"), "cache");
    const QString linkedHome = dir.path() + u"/linked-home";
    ASSERT_TRUE(QFile::link(home, linkedHome));
    CleanupFileCandidate throughLink = record(QStringLiteral("App/cache.db"));
    throughLink.setRootPath(linkedHome + u"/Library/Caches");
    throughLink.setPath(linkedHome + u"/Library/Caches/App/cache.db");
    const struct stat file = statusOf(tree.path(QStringLiteral("App/cache.db")));
    for (const CleanupFileCandidate &candidate : {record(QStringLiteral("App/cache.db")), throughLink}) {
        // Each candidate brings its own root as the allowed set, since the two spellings of the
        // root differ as text.
        const auto validated = ExecutionSafetyCore::validateCleanup(candidate, {candidate.rootPath()});
        ASSERT_TRUE(validated) << validated.error().reasonText.toStdString();
        // The type is the file kind by itself, without the permission bits that st_mode also
        // holds.
        EXPECT_EQ(validated->identity.type, mode_t(S_IFREG));
        EXPECT_EQ(validated->identity.device, quint64(file.st_dev));
        EXPECT_EQ(validated->identity.inode, quint64(file.st_ino));
        // Where the root really is, links above it resolved.
        EXPECT_EQ(validated->identity.enclosingFolder, QFile::encodeName(QDir(root).canonicalPath()));
    }
}

TEST_F(ExecutionSafetyCoreTest, NothingInsideTheHomeTrashPassesEvenBelowAnAllowedRoot)
{
    tree.file(QStringLiteral("Trash/files/old.db"), "trashed")
        .file(QStringLiteral("Trash/info/old.db.trashinfo"), "[Trash Info]");
    // Places the home Trash inside the allowed Caches root. Both the root check and the descendant
    // check would pass these files, which leaves the Trash rule as the reason for refusal.
    const TrashFolderRule homeTrashHere(tree.path(QStringLiteral("Trash")));
    const QString refusal = QStringLiteral("文件位于废纸篓文件夹中，不再移动，已安全跳过。");
    // One path lies in files and one in info, so the rule has to cover the whole Trash folder and
    // not just the trashed items.
    for (const char *relative : {"Trash/files/old.db", "Trash/info/old.db.trashinfo"}) {
        const auto failure = failureOf(ExecutionSafetyCore::validateCleanup(
            record(QString::fromLatin1(relative)), allowed, homeTrashHere));
        ASSERT_TRUE(failure) << relative;
        EXPECT_EQ(failure->reasonCode, Code::pathOutsideAllowedRoot);
        EXPECT_EQ(failure->reasonText, refusal);
    }
    // The Trash as a root of its own is refused just the same.
    CleanupFileCandidate rootedInTrash = record(QStringLiteral("Trash/files/old.db"));
    rootedInTrash.setRootPath(tree.path(QStringLiteral("Trash")));
    const auto failure = failureOf(
        ExecutionSafetyCore::validateCleanup(rootedInTrash, {rootedInTrash.rootPath()}, homeTrashHere));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reasonText, refusal);
    // So is a root inside the Trash: the folders above the root are asked as well.
    for (const char *rootInside : {"Trash/files", "Trash/files/album"}) {
        tree.file(QStringLiteral("Trash/files/album/photo.jpg"), "trashed");
        CleanupFileCandidate rootedInsideTrash = record(QStringLiteral("Trash/files/album/photo.jpg"));
        rootedInsideTrash.setRootPath(tree.path(QString::fromLatin1(rootInside)));
        const auto inside = failureOf(ExecutionSafetyCore::validateCleanup(
            rootedInsideTrash, {rootedInsideTrash.rootPath()}, homeTrashHere));
        ASSERT_TRUE(inside) << rootInside;
        EXPECT_EQ(inside->reasonCode, Code::pathOutsideAllowedRoot);
        EXPECT_EQ(inside->reasonText, refusal);
    }
    // Elsewhere the same rule lets the file through.
    EXPECT_TRUE(ExecutionSafetyCore::validateCleanup(record(QStringLiteral("Trash/files/old.db")), allowed,
                                                     TrashFolderRule(dir.path() + u"/elsewhere/Trash")));
}

// Each row sets up one difference between record and disk and names the refusal it must cause.
// Rows work in folders or names of their own, so what an earlier row leaves behind does not
// disturb a later one.
TEST_F(ExecutionSafetyCoreTest, EveryChangeSinceTheScanIsRefusedWithItsOwnCodeAndText)
{
    struct Case
    {
        const char *name;
        // Runs inside the loop, right before the check, and returns the candidate as it was
        // recorded, while the disk may have moved on.
        std::function<CleanupFileCandidate()> arrange;
        Code code;
        QString text;
    };
    const Case cases[] = {
        {"root not allowed",
         [&] {
             tree.file(QStringLiteral("c1/f"));
             CleanupFileCandidate candidate = record(QStringLiteral("c1/f"));
             // Library is the parent of the allowed roots and does contain the file, but it is not
             // in the set itself.
             candidate.setRootPath(home + u"/Library");
             return candidate;
         },
         Code::pathOutsideAllowedRoot, rootOutsideText},
        {"root below an allowed root",
         [&] {
             tree.file(QStringLiteral("c2/f"));
             CleanupFileCandidate candidate = record(QStringLiteral("c2/f"));
             // The folder c2 lies below the allowed Caches root, yet a root must equal a member of
             // the set; being inside one is not enough.
             candidate.setRootPath(tree.path(QStringLiteral("c2")));
             return candidate;
         },
         Code::pathOutsideAllowedRoot, rootOutsideText},
        {"item is the root itself", [&] { return RecordedCandidates::cleanupFile(root, root); },
         Code::pathOutsideAllowedRoot, itemOutsideText},
        {"sibling whose name begins with the root's",
         [&] {
             // The folder is CachesOther next to Caches. A plain text prefix test would take its
             // file as lying inside Caches.
             FileTreeBuilder(root + u"Other").file(QStringLiteral("f"));
             return RecordedCandidates::cleanupFile(root, root + u"Other/f");
         },
         Code::pathOutsideAllowedRoot, itemOutsideText},
        {"dot-dot leads out of the root",
         [&] {
             // The path cleans up to Library/Logs/escape.log. Logs is an allowed root, but the
             // file has to lie below the root of its own candidate, which is Caches.
             FileTreeBuilder(logs).file(QStringLiteral("escape.log"));
             return RecordedCandidates::cleanupFile(root, root + u"/../Logs/escape.log");
         },
         Code::pathOutsideAllowedRoot, itemOutsideText},
        {"link at the root",
         [&] {
             FileTreeBuilder(home + u"/Real").file(QStringLiteral("f.log"));
             // Linked is in the allowed set, so the root passes the first check and the link at
             // its last component is what gets it refused.
             FileTreeBuilder(home).symlink(QStringLiteral("Library/Linked"), home + u"/Real");
             return RecordedCandidates::cleanupFile(linked, linked + u"/f.log");
         },
         Code::symbolicLinkDetected, linkText},
        {"link at a middle folder",
         [&] {
             tree.file(QStringLiteral("c7/mid/sub/f"));
             CleanupFileCandidate candidate = record(QStringLiteral("c7/mid/sub/f"));
             // The folder is moved aside and a link put in its place, so the old path still leads
             // to the very same inode. Comparing identity would find nothing; the link itself must
             // be noticed.
             rename(tree.path(QStringLiteral("c7/mid")), tree.path(QStringLiteral("c7/mid.real")));
             tree.symlink(QStringLiteral("c7/mid"), tree.path(QStringLiteral("c7/mid.real")));
             return candidate;
         },
         Code::symbolicLinkDetected, linkText},
        {"link at the item",
         [&] {
             tree.file(QStringLiteral("c8/f"));
             CleanupFileCandidate candidate = record(QStringLiteral("c8/f"));
             // The link again leads to the recorded file, with its size and time intact. Following
             // it would let the item pass.
             rename(tree.path(QStringLiteral("c8/f")), tree.path(QStringLiteral("c8/g")));
             tree.symlink(QStringLiteral("c8/f"), tree.path(QStringLiteral("c8/g")));
             return candidate;
         },
         Code::symbolicLinkDetected, linkText},
        {"replaced by a copy with the same size and time",
         [&] {
             tree.file(QStringLiteral("c9/f"), "same");
             setModified(tree.path(QStringLiteral("c9/f")), 1700000000, 5);
             CleanupFileCandidate candidate = record(QStringLiteral("c9/f"));
             // The copy is made while the first file still exists, so the two cannot share an
             // inode number. Deleting first could let the file system hand out the old number
             // again.
             tree.file(QStringLiteral("c9/copy"), "same");
             setModified(tree.path(QStringLiteral("c9/copy")), 1700000000, 5);
             rename(tree.path(QStringLiteral("c9/copy")), tree.path(QStringLiteral("c9/f")));
             return candidate;
         },
         Code::identityChanged, identityText},
        {"modification time changed by one nanosecond",
         [&] {
             tree.file(QStringLiteral("c10/f"));
             setModified(tree.path(QStringLiteral("c10/f")), 1700000000, 100);
             CleanupFileCandidate candidate = record(QStringLiteral("c10/f"));
             // From 100 to 101 nanoseconds within the same second: a comparison in seconds, or
             // even microseconds, would miss it.
             setModified(tree.path(QStringLiteral("c10/f")), 1700000000, 101);
             return candidate;
         },
         Code::metadataChanged, metadataText},
        {"rewritten in place with another size",
         [&] {
             tree.file(QStringLiteral("c11/f"), "short");
             setModified(tree.path(QStringLiteral("c11/f")), 1700000000, 0);
             CleanupFileCandidate candidate = record(QStringLiteral("c11/f"));
             QFile file(tree.path(QStringLiteral("c11/f")));
             // Appending keeps the inode, so identity still matches; the size goes from 5 to 7
             // bytes.
             EXPECT_TRUE(file.open(QIODevice::Append));
             file.write("er");
             // Closing writes out the buffered bytes. It has to come before the time is set back,
             // or the late write would change the time again and the row would no longer test size
             // alone.
             file.close();
             setModified(tree.path(QStringLiteral("c11/f")), 1700000000, 0);
             return candidate;
         },
         Code::metadataChanged, metadataText},
        {"a folder on the way replaced by a file",
         [&] {
             tree.file(QStringLiteral("c12/mid/f"));
             CleanupFileCandidate candidate = record(QStringLiteral("c12/mid/f"));
             EXPECT_TRUE(QDir(tree.path(QStringLiteral("c12/mid"))).removeRecursively());
             // The path now has a file where a folder must be. The text speaks of the parent path,
             // unlike the next row, where the file itself changed kind.
             tree.file(QStringLiteral("c12/mid"), "now a file");
             return candidate;
         },
         Code::fileTypeChanged, parentTypeText},
        {"the file replaced by a folder",
         [&] {
             tree.file(QStringLiteral("c13/f"));
             CleanupFileCandidate candidate = record(QStringLiteral("c13/f"));
             QFile::remove(tree.path(QStringLiteral("c13/f")));
             tree.directory(QStringLiteral("c13/f"));
             return candidate;
         },
         Code::fileTypeChanged, fileTypeText},
        {"a folder on the way is gone",
         [&] {
             tree.file(QStringLiteral("c14/mid/f"));
             CleanupFileCandidate candidate = record(QStringLiteral("c14/mid/f"));
             // Taking away a parent folder gives the text about a path component; removing just
             // the file, as in the last row, gives the one about the file.
             EXPECT_TRUE(QDir(tree.path(QStringLiteral("c14/mid"))).removeRecursively());
             return candidate;
         },
         Code::pathChanged, componentGoneText},
        {"the file is gone",
         [&] {
             tree.file(QStringLiteral("c15/f"));
             CleanupFileCandidate candidate = record(QStringLiteral("c15/f"));
             QFile::remove(tree.path(QStringLiteral("c15/f")));
             return candidate;
         },
         Code::pathChanged, fileGoneText},
    };
    for (const Case &row : cases) {
        const CleanupFileCandidate candidate = row.arrange();
        const auto failure = failureOf(ExecutionSafetyCore::validateCleanup(candidate, allowed));
        ASSERT_TRUE(failure) << row.name;
        EXPECT_EQ(failure->reasonCode, row.code) << row.name;
        EXPECT_EQ(failure->reasonText, row.text) << row.name;
    }
}

TEST_F(ExecutionSafetyCoreTest, AFolderWithoutSearchPermissionIsAPermissionFailureNotAChangedPath)
{
    tree.file(QStringLiteral("locked/f")).file(QStringLiteral("locked/sub/g"));
    const CleanupFileCandidate direct = record(QStringLiteral("locked/f"));
    const CleanupFileCandidate deeper = record(QStringLiteral("locked/sub/g"));
    // Mode 0600 keeps read but drops search permission: the names in the folder could be listed,
    // but nothing inside can be opened or examined. Both candidates are recorded before this,
    // while the folder is still open.
    tree.mode(QStringLiteral("locked"), 0600);

    std::optional<ExecutionValidationFailure> directFailure, deeperFailure;
    // Root is not held back by a missing search bit, so the checks go through UnprivilegedCall.
    // The results are kept in outer variables and judged after the mode is restored.
    UnprivilegedCall::run([&] {
        directFailure = failureOf(ExecutionSafetyCore::validateCleanup(direct, allowed));
        deeperFailure = failureOf(ExecutionSafetyCore::validateCleanup(deeper, allowed));
    });
    // Restored before any assertion can end the test, because a locked folder could keep
    // QTemporaryDir from clearing up.
    tree.mode(QStringLiteral("locked"), 0755);

    // The two fail at different steps: for locked/f the file itself cannot be read, while for
    // locked/sub/g the walk already stops at the folder sub. That is why their texts differ.
    ASSERT_TRUE(directFailure && deeperFailure);
    EXPECT_EQ(directFailure->reasonCode, Code::validationPermissionDenied);
    EXPECT_EQ(directFailure->reasonText, u"执行前无法读取文件，系统权限不足，已安全跳过。");
    EXPECT_EQ(deeperFailure->reasonCode, Code::validationPermissionDenied);
    EXPECT_EQ(deeperFailure->reasonText, u"执行前无法读取路径组件，系统权限不足，已安全跳过。");
}

TEST(ExecutionSafetyCore, ARefusedMoveIsAPermissionFailureOnlyForThePermissionErrors)
{
    const QString permissionText = QStringLiteral("安全复验已通过，但系统因权限原因未能将项目移入废纸篓。");
    // EROFS counts as a permission error here, beside the two usual ones.
    for (const int code : {EPERM, EACCES, EROFS}) {
        const ExecutionValidationFailure failure =
            ExecutionSafetyCore::moveFailure(SystemError::fromErrno(code));
        EXPECT_EQ(failure.reasonCode, Code::movePermissionDenied) << code;
        EXPECT_EQ(failure.reasonText, permissionText);
    }
    // Any error outside that group, such as a full disk, keeps the system's own description at the
    // end of the text.
    const SystemError full = SystemError::fromErrno(ENOSPC);
    EXPECT_EQ(ExecutionSafetyCore::moveFailure(full),
              (ExecutionValidationFailure{Code::moveSystemFailure,
                                          u"安全复验已通过，但系统移动到废纸篓失败：" + full.description}));
    // The same number from another source is no permission error.
    const SystemError foreign{QStringLiteral("PropertyList"), EACCES, QStringLiteral("50% done %1")};
    EXPECT_EQ(ExecutionSafetyCore::moveFailure(foreign).reasonText,
              u"安全复验已通过，但系统移动到废纸篓失败：50% done %1");
}

TEST(ExecutionSafetyCore, StrictDescendantsAreBelowTheRootByWholeComponents)
{
    // Paths are cleaned before they are compared: /a/b/../c becomes /a/c and falls outside /a/b.
    // The root "/" already ends in a slash, so adding another would wrongly shut out /x. Relative
    // paths are refused even when they match, and case counts.
    const struct
    {
        const char *item;
        const char *root;
        bool below;
    } table[]{
        {"/a/b/c", "/a/b", true},
        {"/a/b", "/a/b", false},
        {"/a/bc", "/a/b", false},
        {"/a/b/../c", "/a/b", false},
        {"/a/b/./c/", "/a/b/", true},
        {"/x", "/", true},
        {"/", "/", false},
        {"a/b/c", "a/b", false},
        {"/A/b/c", "/a/b", false},
    };
    for (const auto &row : table)
        EXPECT_EQ(
            ExecutionSafetyCore::isStrictDescendant(QString::fromUtf8(row.item), QString::fromUtf8(row.root)),
            row.below)
            << row.item << " under " << row.root;
}
