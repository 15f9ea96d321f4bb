/*
 * Runs the trash mover on real files under a temporary home and checks the result on disk. An
 * entry is renamed into files/ of a Trash folder and a matching .trashinfo record in info/ keeps
 * its old path, so the tests compare inodes, contents and decoded records. Races are staged
 * through two callbacks given to the mover: one runs just before the rename into the Trash, the
 * other after a foreign entry was caught there and before it is put back. PutBackRace holds the
 * files and the folder handle for those cases. The last test needs no disk and checks the injected
 * mover's bookkeeping.
 */
#include "SystemTrashMover.h"

#include "FileFacts.h"
#include "FileTreeBuilder.h"
#include "InjectedTrashMover.h"
#include "TemporaryHome.h"
#include "UniqueFileDescriptor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Uses lstat, so a symbolic link is described itself. A failure is recorded without ending the
// test, and the caller then gets a zeroed status.
struct stat statusOf(const QString &path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// A dangling link counts as existing because lstat does not follow it. Every lstat error, not just
// a missing entry, reads as absent.
bool exists(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The check is an EXPECT because ASSERT needs a function returning void, so after a failure the
// caller still receives the invalid handle.
UniqueFileDescriptor openCheckedFolder(const QString &path)
{
    UniqueFileDescriptor folder = openFolderHandle(path);
    EXPECT_TRUE(folder.isValid()) << path.toStdString();
    return folder;
}

// What a re-check sees of the entry at `path`, in a folder that must stay inside `enclosing`.
TrashEntryIdentity trashEntryIdentityOf(const QString &path, const QString &enclosing)
{
    // Only the file type bits of the mode are kept, so a permission change does not alter the
    // identity. `enclosing` must exist, as canonicalFilePath() is empty otherwise.
    const struct stat status = statusOf(path);
    return {status.st_mode & S_IFMT, quint64(status.st_dev), quint64(status.st_ino),
            QFile::encodeName(QFileInfo(enclosing).canonicalFilePath())};
}

// The "Path=" value of a record, decoded.
QString recordedPath(const QString &infoFile)
{
    // Escapes are undone on bytes before the name is decoded, because one character may span
    // several of them: "%E7%BC%93" is the single character 缓. A record with no "Path=" line gives
    // an empty string.
    for (const QByteArray &line : contentsOf(infoFile).split('\n')) {
        if (line.startsWith("Path="))
            return QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5)));
    }
    return {};
}

class SystemTrashMoverTest : public testing::Test
{
protected:
    // Must stay the first member: members are built in declaration order, and `trash` and `tree`
    // both read it.
    TemporaryHome home;
    QString trash = home.locations().trashDirectory();
    FileTreeBuilder tree{home.path() + u"/Library/Caches"};
    SystemTrashMover mover;
};

} // namespace

TEST_F(SystemTrashMoverTest, MovesFilesAndFoldersIntoTheHomeTrashWithARecordOfWhereTheyCameFrom)
{
    // The fixture's mover is given no path, so this shows that it found the temporary home's Trash
    // by itself.
    EXPECT_EQ(mover.homeTrashDirectory(), trash);
    tree.file(QStringLiteral("App/缓存 文件#1.db"), "cache")
        .file(QStringLiteral("Folder/inner.txt"), "inner");
    const QString file = tree.path(QStringLiteral("App/缓存 文件#1.db"));
    const QString folder = tree.path(QStringLiteral("Folder"));
    // Inodes are read before the moves, since afterwards nothing is left at these paths.
    const ino_t fileInode = statusOf(file).st_ino;
    const ino_t folderInode = statusOf(folder).st_ino;

    ASSERT_TRUE(mover.moveToTrash(file));
    // The trailing slash must not reach the Trash: the entry is still named "Folder" and its
    // record holds the path without the slash.
    ASSERT_TRUE(mover.moveToTrash(folder + u'/'));

    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(exists(folder));
    // Renamed, not copied: the same inodes now sit in the Trash.
    EXPECT_EQ(statusOf(trash + u"/files/缓存 文件#1.db").st_ino, fileInode);
    EXPECT_EQ(statusOf(trash + u"/files/Folder").st_ino, folderInode);
    EXPECT_EQ(contentsOf(trash + u"/files/Folder/inner.txt"), "inner");

    const QByteArray record = contentsOf(trash + u"/info/缓存 文件#1.db.trashinfo");
    // The path may hold only unreserved ASCII characters, slashes and percent escapes, so the
    // space, the "#" and the Chinese characters of the name must all appear escaped. The date has
    // seconds but no zone.
    const QRegularExpression shape(QStringLiteral(
        R"(^\[Trash Info\]\nPath=(/[A-Za-z0-9._~%/-]+)\nDeletionDate=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\n$)"));
    EXPECT_TRUE(shape.match(QString::fromLatin1(record)).hasMatch()) << record.toStdString();
    EXPECT_EQ(recordedPath(trash + u"/info/缓存 文件#1.db.trashinfo"), file);
    EXPECT_EQ(recordedPath(trash + u"/info/Folder.trashinfo"), folder);
    // The Trash is open to its owner only.
    EXPECT_EQ(statusOf(trash).st_mode & 0777, 0700u);
}

TEST_F(SystemTrashMoverTest, NameClashesTakeTheNextFreeNameAndNeverReplaceWhatIsInTheTrash)
{
    // A leftover in files/ without its record must survive too.
    FileTreeBuilder(trash)
        .file(QStringLiteral("files/report_3.txt"), "orphan")
        .directory(QStringLiteral("info"));
    // Each file contains the name of its source folder, so the contents in the Trash later tell
    // which move got which name.
    for (const char *folder : {"a", "b", "c", "d"})
        tree.file(QString::fromLatin1(folder) + u"/report.txt", folder);
    tree.file(QStringLiteral("e/.hidden"), "hidden").file(QStringLiteral("f/.hidden"), "hidden 2");

    for (const char *folder : {"a", "b", "c", "d"})
        ASSERT_TRUE(mover.moveToTrash(tree.path(QString::fromLatin1(folder) + u"/report.txt")));
    ASSERT_TRUE(mover.moveToTrash(tree.path(QStringLiteral("e/.hidden"))));
    ASSERT_TRUE(mover.moveToTrash(tree.path(QStringLiteral("f/.hidden"))));

    // The number goes before the extension. "a" takes report.txt and "b" finds it in use and gets
    // _2; for "c" the orphan holds _3, so it gets _4, and "d" gets _5. In ".hidden" the leading
    // dot starts no extension, so the number goes at the end.
    const std::pair<QString, QByteArray> expected[] = {
        {QStringLiteral("report.txt"), "a"},        {QStringLiteral("report_2.txt"), "b"},
        {QStringLiteral("report_3.txt"), "orphan"}, {QStringLiteral("report_4.txt"), "c"},
        {QStringLiteral("report_5.txt"), "d"},      {QStringLiteral(".hidden"), "hidden"},
        {QStringLiteral(".hidden_2"), "hidden 2"},
    };
    for (const auto &[name, contents] : expected)
        EXPECT_EQ(contentsOf(trash + u"/files/" + name), contents) << name.toStdString();
    // Passing over the taken name must not leave a record that would claim the orphan.
    EXPECT_FALSE(exists(trash + u"/info/report_3.txt.trashinfo"));
    EXPECT_EQ(recordedPath(trash + u"/info/report_4.txt.trashinfo"),
              tree.path(QStringLiteral("c/report.txt")));
    // Four reports and two hidden files make six records for seven entries in files/. Without
    // QDir::Hidden the two records starting with a dot would not be counted.
    EXPECT_EQ(QDir(trash + u"/info").entryList(QDir::Files | QDir::Hidden).size(), 6);
}

TEST_F(SystemTrashMoverTest, TheHandleFormMovesTheEntryOfTheOpenFolderEvenAfterItsPathWasSwapped)
{
    QTemporaryDir outsideDir;
    FileTreeBuilder outside(outsideDir.path());
    outside.file(QStringLiteral("victim.txt"), "must stay");
    tree.file(QStringLiteral("mid/victim.txt"), "planned");
    const ino_t planned = statusOf(tree.path(QStringLiteral("mid/victim.txt"))).st_ino;

    // The handle is opened before the rename and stays tied to the directory itself, whatever its
    // path leads to later.
    const UniqueFileDescriptor folder = openCheckedFolder(tree.path(QStringLiteral("mid")));
    // The folder's path now leads somewhere else.
    ASSERT_EQ(::rename(QFile::encodeName(tree.path(QStringLiteral("mid"))).constData(),
                       QFile::encodeName(tree.path(QStringLiteral("mid.real"))).constData()),
              0);
    // From here "mid/victim.txt" resolves to the outside file, so a mover that went by the path
    // instead of the handle would take the wrong one. The identity passed below is read through
    // "mid.real", as renaming a parent folder leaves the file's inode unchanged.
    tree.symlink(QStringLiteral("mid"), outside.root());

    // Renamed within the place it was checked in, the folder is still where the user reviewed it.
    ASSERT_TRUE(mover.moveEntryToTrash(
        folder.get(), "victim.txt", tree.path(QStringLiteral("mid/victim.txt")),
        trashEntryIdentityOf(tree.path(QStringLiteral("mid.real/victim.txt")), tree.root())));
    EXPECT_EQ(contentsOf(outside.path(QStringLiteral("victim.txt"))), "must stay");
    EXPECT_EQ(statusOf(trash + u"/files/victim.txt").st_ino, planned);
}

namespace {

// The planned entry "mid/report.pdf" and a foreign file ready beside it: swap() parks the planned
// entry and moves the foreign one in under its name, giveBack() returns the planned entry to its
// name if that name is free (RENAME_NOREPLACE), as a user or program restoring it at once would.
class PutBackRace
{
public:
    // Keeps a reference to `tree`, which must therefore outlive this object. The identity is read
    // last, once the planned file exists and before any swap.
    explicit PutBackRace(FileTreeBuilder &tree) : m_tree(tree)
    {
        tree.file(QStringLiteral("mid/report.pdf"), "planned").file(QStringLiteral("foreign.pdf"), "foreign");
        folder = openCheckedFolder(tree.path(QStringLiteral("mid")));
        planned = trashEntryIdentityOf(path(), tree.root());
    }

    QString path() const { return m_tree.path(QStringLiteral("mid/report.pdf")); }
    // The planned entry has to be parked first, because a plain rename of the foreign file onto
    // the name would destroy it. Both side files live in the tree's root, not in "mid", so "mid"
    // can become empty.
    void swap() const
    {
        ASSERT_EQ(::rename(QFile::encodeName(path()).constData(), encoded("parked.pdf").constData()), 0);
        ASSERT_EQ(::rename(encoded("foreign.pdf").constData(), QFile::encodeName(path()).constData()), 0);
    }
    // Returns false while the name is occupied, so it can be called in a loop. A plain rename
    // would overwrite the foreign entry instead of waiting for its name.
    bool giveBack() const
    {
        return ::renameat2(AT_FDCWD, encoded("parked.pdf").constData(), AT_FDCWD,
                           QFile::encodeName(path()).constData(), RENAME_NOREPLACE) == 0;
    }

    // Open for the whole life of the race, because the moves address "report.pdf" relative to this
    // handle.
    UniqueFileDescriptor folder;
    TrashEntryIdentity planned;

private:
    QByteArray encoded(const char *name) const
    {
        return QFile::encodeName(m_tree.path(QString::fromLatin1(name)));
    }
    FileTreeBuilder &m_tree;
};

} // namespace

TEST_F(SystemTrashMoverTest, AForeignEntryWhoseNameIsTakenAgainGoesBackBesideItAndLeavesTheTrash)
{
    PutBackRace race(tree);
    // "report.pdf (恢复 1)" is taken too: the next free name is used.
    tree.file(QStringLiteral("mid/report.pdf (恢复 1)"), "earlier");
    // The second callback asserts that giveBack() succeeds, which also proves that the foreign
    // entry had already left the name by then.
    SystemTrashMover interposed(trash, [&] { race.swap(); }, [&] { ASSERT_TRUE(race.giveBack()); });

    const auto moved = interposed.moveEntryToTrash(race.folder.get(), "report.pdf", race.path(), race.planned);
    ASSERT_FALSE(moved);
    // The move counts as refused even though a rename did take place, since what was moved was not
    // the planned entry.
    EXPECT_TRUE(TrashMoving::isEntryChanged(moved.error()));
    // Here the counter follows the whole name, extension included, unlike the "_2" names given
    // inside the Trash.
    const QString beside = tree.path(QStringLiteral("mid/report.pdf (恢复 2)"));
    EXPECT_EQ(TrashMoving::putBackNote(moved.error()),
              QStringLiteral("移动时占用该名称的另一项目已放回原文件夹，现名为“%1”。").arg(beside));
    EXPECT_EQ(contentsOf(beside), "foreign");
    EXPECT_EQ(contentsOf(race.path()), "planned");
    EXPECT_EQ(contentsOf(tree.path(QStringLiteral("mid/report.pdf (恢复 1)"))), "earlier");
    // Hidden entries are included so that a leftover whose name starts with a dot is noticed too.
    EXPECT_TRUE(QDir(trash + u"/files").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QDir(trash + u"/info").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Put back under its own name, the refusal has no note.
    EXPECT_TRUE(TrashMoving::putBackNote(TrashMoving::entryChanged()).isEmpty());
}

// The foreign entry cannot go back when its folder is removed meanwhile: it stays in the Trash with
// its record, and the refusal names it there.
TEST_F(SystemTrashMoverTest, AForeignEntryWhoseFolderWasRemovedStaysInTheTrashAndIsNamed)
{
    PutBackRace race(tree);
    // The rmdir can succeed because "mid" is empty at that moment: the planned entry is parked
    // outside and the foreign one is in the Trash. The handle stays open, but a removed directory
    // accepts no new entries.
    SystemTrashMover interposed(
        trash, [&] { race.swap(); },
        [&] { ASSERT_EQ(::rmdir(QFile::encodeName(tree.path(QStringLiteral("mid"))).constData()), 0); });

    const auto moved =
        interposed.moveEntryToTrash(race.folder.get(), "report.pdf", race.path(), race.planned);
    ASSERT_FALSE(moved);
    EXPECT_TRUE(TrashMoving::isEntryChanged(moved.error()));
    EXPECT_EQ(TrashMoving::putBackNote(moved.error()),
              QStringLiteral(
                  "移动时出现在该位置的另一项目已移入废纸篓，在废纸篓中名为“report.pdf”；它无法放回原文件夹，"
                  "可从废纸篓中恢复。"));
    EXPECT_EQ(contentsOf(trash + u"/files/report.pdf"), "foreign");
    // The record has to stay along with the file, since restoring the entry from the Trash depends
    // on it.
    EXPECT_TRUE(QFile::exists(trash + u"/info/report.pdf.trashinfo"));
    EXPECT_EQ(contentsOf(tree.path(QStringLiteral("parked.pdf"))), "planned");
}

TEST_F(SystemTrashMoverTest, ARacingRestoreOfThePlannedEntryNeverLeavesAForeignEntryInTheTrash)
{
    constexpr int attempts = 200;
    int besideCount = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        SCOPED_TRACE(attempt);
        // Each round gets its own tree, as a finished round leaves its files in place. The Trash
        // is shared by all rounds.
        FileTreeBuilder roundTree(home.path() + u"/Library/Caches/round" + QString::number(attempt));
        PutBackRace race(roundTree);
        std::atomic<bool> swapped{false};
        std::atomic<bool> done{false};
        std::atomic<int> tries{0};
        // Spins from the swap on, giving the planned entry back as soon as the rename frees its name.
        std::thread restorer([&] {
            // Trying before the swap would fail merely because nothing is parked yet, and would
            // count as a try without any race.
            while (!swapped.load())
                std::this_thread::yield();
            while (!done.load() && !race.giveBack())
                tries.fetch_add(1);
        });
        // The rename waits until the restorer is trying, so that the two really race.
        SystemTrashMover interposed(trash, [&] {
            race.swap();
            swapped = true;
            // This wait ends because the foreign entry holds the name until the callback returns,
            // so the restorer's first attempt has to fail and be counted.
            while (tries.load() == 0)
                std::this_thread::yield();
        });
        const auto moved =
            interposed.moveEntryToTrash(race.folder.get(), "report.pdf", race.path(), race.planned);
        // Set before the join: if the foreign entry got its own name back, giveBack() keeps
        // failing and only this flag ends the restorer's loop. The assertions come after the join,
        // because leaving the round with a joinable thread would terminate the program.
        done = true;
        restorer.join();

        ASSERT_FALSE(moved);
        EXPECT_TRUE(TrashMoving::isEntryChanged(moved.error()));
        // A note means the restorer took the name first and the foreign entry went beside it. No
        // note means the foreign entry got its name back and the planned one is still parked.
        if (!TrashMoving::putBackNote(moved.error()).isEmpty()) {
            ++besideCount;
            EXPECT_EQ(contentsOf(roundTree.path(QStringLiteral("mid/report.pdf (恢复 1)"))), "foreign");
        } else {
            EXPECT_EQ(contentsOf(race.path()), "foreign");
        }
        // Fatal on purpose, as a leftover in the shared Trash would make all later rounds fail as
        // well.
        ASSERT_TRUE(QDir(trash + u"/files").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        ASSERT_TRUE(QDir(trash + u"/info").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
    RecordProperty("putBesideCount", besideCount);
    // The restorer wins a good share of the races (about one in eight here), so the name taken again
    // is really met.
    EXPECT_GT(besideCount, 0);
}

TEST_F(SystemTrashMoverTest, ALinkIsMovedItselfNeverItsTarget)
{
    tree.file(QStringLiteral("target.txt"), "target")
        .symlink(QStringLiteral("link.txt"), tree.path(QStringLiteral("target.txt")));
    ASSERT_TRUE(mover.moveToTrash(tree.path(QStringLiteral("link.txt"))));
    // statusOf() does not follow links, so this sees the type of the moved entry itself.
    EXPECT_TRUE(S_ISLNK(statusOf(trash + u"/files/link.txt").st_mode));
    EXPECT_EQ(contentsOf(tree.path(QStringLiteral("target.txt"))), "target");
}

TEST_F(SystemTrashMoverTest, FailuresKeepTheSystemErrorAndLeaveNoRecordBehind)
{
    tree.directory(QStringLiteral("empty"));
    const UniqueFileDescriptor folder = openCheckedFolder(tree.root());
    // The moves run while the table is being filled. An entry name must be a single real
    // component, so "empty/.." and ".." are refused with EINVAL, as is a relative path, while an
    // invalid handle gives EBADF.
    const struct
    {
        std::expected<void, SystemError> result;
        int code;
    } table[]{
        {mover.moveToTrash(tree.path(QStringLiteral("missing.txt"))), ENOENT},
        {mover.moveToTrash(tree.path(QStringLiteral("nowhere/missing.txt"))), ENOENT},
        {mover.moveToTrash(QStringLiteral("relative/path.txt")), EINVAL},
        {mover.moveEntryToTrash(folder.get(), "empty/..", tree.root(), {}), EINVAL},
        {mover.moveEntryToTrash(folder.get(), "..", tree.root(), {}), EINVAL},
        {mover.moveEntryToTrash(-1, "x", tree.path(QStringLiteral("x")), {}), EBADF},
    };
    for (const auto &row : table) {
        ASSERT_FALSE(row.result);
        EXPECT_EQ(row.result.error().posixCode(), row.code);
        EXPECT_EQ(row.result.error().description, SystemError::fromErrno(row.code).description);
    }
    // One check after all rows covers every failed move, as they share the same Trash.
    EXPECT_TRUE(QDir(trash + u"/info").isEmpty());
}

TEST_F(SystemTrashMoverTest, LongNamesAreShortenedOnACharacterBoundarySoTheRecordStillFits)
{
    // 84 three-byte characters: 252 bytes, too long for "<name>.trashinfo".
    const QString name = QString(84, QChar(0x7F13));
    tree.file(name, "long");
    ASSERT_TRUE(mover.moveToTrash(tree.path(name)));
    const QStringList entries = QDir(trash + u"/files").entryList(QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    // NAME_MAX is 255 and ".trashinfo" takes 10 bytes, which leaves 245 for the name. That holds
    // 81 whole characters (243 bytes); cutting at 245 would split the 82nd.
    EXPECT_EQ(entries.first(), QString(81, QChar(0x7F13)));
    EXPECT_LE(QFile::encodeName(entries.first() + u".trashinfo").size(), NAME_MAX);
    // Only the name in the Trash is shortened; the record keeps the full original path.
    EXPECT_EQ(recordedPath(trash + u"/info/" + entries.first() + u".trashinfo"), tree.path(name));
}

TEST_F(SystemTrashMoverTest, AnItemOnAnotherVolumeGoesToThatVolumesOwnTrash)
{
    // /dev/shm is a memory file system of its own on most machines; without one there is no second volume.
    struct stat shm;
    // A differing device number is what makes it a second volume, and it must also be writable.
    if (::stat("/dev/shm", &shm) != 0 || shm.st_dev == statusOf(home.path()).st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable volume";
    const QString volumeTrash = u"/dev/shm/.Trash-" + QString::number(::geteuid());
    // Remembered before the move, so that the cleanup removes only a Trash folder this test caused
    // to exist.
    const bool hadTrash = exists(volumeTrash);
    QTemporaryDir volumeDir(QStringLiteral("/dev/shm/mirelune-trash-test-XXXXXX"));
    FileTreeBuilder volume(volumeDir.path());
    volume.file(QStringLiteral("big.iso"), "iso");
    const ino_t inode = statusOf(volume.path(QStringLiteral("big.iso"))).st_ino;

    // The result is asserted only after the cleanup, because a failed ASSERT returns at once and
    // would leave files on the shared volume.
    const auto moved = mover.moveToTrash(volume.path(QStringLiteral("big.iso")));

    const QStringList entries = QDir(volumeTrash + u"/files").entryList(QDir::Files);
    QString entry;
    // The entry is found by inode, as its name may differ from "big.iso" if this Trash already
    // held one. Testing exists() first avoids a false failure when another program removes an
    // entry after the listing.
    for (const QString &name : entries) {
        if (exists(volumeTrash + u"/files/" + name) &&
            statusOf(volumeTrash + u"/files/" + name).st_ino == inode)
            entry = name;
    }
    const QString recorded =
        entry.isEmpty() ? QString() : recordedPath(volumeTrash + u"/info/" + entry + u".trashinfo");
    // Leave the shared volume as it was.
    QFile::remove(volumeTrash + u"/files/" + entry);
    QFile::remove(volumeTrash + u"/info/" + entry + u".trashinfo");
    // rmdir removes only empty folders, so entries put there by others meanwhile survive. The two
    // subfolders go first, since their parent must be empty.
    if (!hadTrash) {
        QDir().rmdir(volumeTrash + u"/files");
        QDir().rmdir(volumeTrash + u"/info");
        QDir().rmdir(volumeTrash);
    }

    ASSERT_TRUE(moved);
    ASSERT_FALSE(entry.isEmpty());
    // Relative to the volume's top folder, as that Trash's records are.
    EXPECT_EQ(recorded, volume.path(QStringLiteral("big.iso")).mid(QStringLiteral("/dev/shm/").size()));
    // The home Trash may be missing or empty, but must not have received the item.
    EXPECT_FALSE(QDir(trash + u"/files").exists() && !QDir(trash + u"/files").isEmpty());
}

TEST(InjectedTrashMover, RecordsEveryRequestAndAnswersWithTheInjectedError)
{
    InjectedTrashMover mover;
    const SystemError refused = SystemError::fromErrno(EACCES);
    // The failure is tied to this one path, so "/a" still succeeds.
    mover.setFailure(QStringLiteral("/b"), refused);
    QStringList seen;
    mover.setBeforeMove([&](const QString &path) { seen.append(path); });

    EXPECT_TRUE(mover.moveToTrash(QStringLiteral("/a")));
    // No folder is opened for the handle 3; the injected answer is chosen by the full path.
    const auto failed = mover.moveEntryToTrash(3, "b", QStringLiteral("/b"), {});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), refused);
    // A refused request is still listed as requested, but not as moved.
    EXPECT_EQ(mover.requestedPaths(), (QList<QString>{QStringLiteral("/a"), QStringLiteral("/b")}));
    EXPECT_EQ(mover.movedPaths(), QList<QString>{QStringLiteral("/a")});
    // The callback ran for both forms of the call, and for the refused request too.
    EXPECT_EQ(seen, mover.requestedPaths());
}
