#include "TrashCleanupExecutor.h"

#include "CleanupExecutionFixture.h"
#include "FileFacts.h"
#include "FileTreeBuilder.h"
#include "RecordedCandidates.h"
#include "SystemTrashMover.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Status = ExecutionReceiptItemStatus;
using Code = ExecutionResultReasonCode;

// A folder on the way to the planned files is swapped, over and over, for a symbolic link to a
// folder outside the allowed roots that holds files of the same names. Whatever the timing, nothing
// outside may ever move: the re-check walks with O_NOFOLLOW and the move goes through the folder
// handle the re-check opened.

namespace {

constexpr int fileCount = 1000;

QString nameOf(int i)
{
    return u"f" + QString::number(i).rightJustified(4, u'0') + u".cache";
}

// Puts the link in place of the folder, or the folder back.
class FolderSwap
{
public:
    FolderSwap(QString folder, QString outside)
        : m_folder(QFile::encodeName(folder)), m_parked(m_folder + ".real"),
          m_outside(QFile::encodeName(outside))
    {
    }

    void toLink() const
    {
        ASSERT_EQ(::rename(m_folder.constData(), m_parked.constData()), 0);
        ASSERT_EQ(::symlink(m_outside.constData(), m_folder.constData()), 0);
    }
    void toFolder() const
    {
        ASSERT_EQ(::unlink(m_folder.constData()), 0);
        ASSERT_EQ(::rename(m_parked.constData(), m_folder.constData()), 0);
    }

private:
    QByteArray m_folder;
    QByteArray m_parked;
    QByteArray m_outside;
};

// The real Trash mover, with something happening just before every move: after the re-check has
// passed and before the rename, the window a path-based move would lose.
class InterposedTrashMover final : public TrashMoving
{
public:
    // `renameWindow` runs inside the real mover, after its last look at the entry and before the
    // rename.
    InterposedTrashMover(QString trash, std::function<void()> before, std::function<void()> after = {},
                         std::function<void()> renameWindow = {})
        : m_mover(std::move(trash), std::move(renameWindow)), m_before(std::move(before)),
          m_after(std::move(after))
    {
    }

    std::expected<void, SystemError> moveEntryToTrash(int parentDirectory, const QByteArray &name,
                                                      const QString &originalPath,
                                                      const TrashEntryIdentity &expected) override
    {
        m_before();
        auto moved = m_mover.moveEntryToTrash(parentDirectory, name, originalPath, expected);
        if (m_after)
            m_after();
        return moved;
    }
    std::expected<void, SystemError> moveToTrash(const QString &) override
    {
        ADD_FAILURE() << "executors move through the re-check's folder handle";
        return std::unexpected(SystemError::fromErrno(EINVAL));
    }

private:
    SystemTrashMover m_mover;
    std::function<void()> m_before;
    std::function<void()> m_after;
};

class TrashCleanupExecutorRaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < fileCount; ++i) {
            caches.file(u"App/mid/" + nameOf(i), "planned");
            outside.file(nameOf(i), "outside the allowed roots");
            candidates.append(
                RecordedCandidates::cleanupFile(caches.root(), caches.path(u"App/mid/" + nameOf(i))));
            plannedInodes.insert(quint64(candidates.last().inode()));
        }
    }

    // Every outside file is still there, and the Trash holds only planned files.
    void expectNothingOutsideMoved() const
    {
        for (int i = 0; i < fileCount; ++i) {
            QFile file(outside.path(nameOf(i)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << nameOf(i).toStdString();
            EXPECT_EQ(file.readAll(), "outside the allowed roots");
        }
        const QString files = locations.trashDirectory() + u"/files";
        for (const QString &entry : QDir(files).entryList(QDir::Files))
            EXPECT_TRUE(plannedInodes.contains(quint64(inodeOf(files + u'/' + entry))))
                << entry.toStdString();
    }

    TemporaryHome home;
    StandardLocations locations = home.locations();
    FileTreeBuilder caches{locations.userCachesDirectory()};
    QTemporaryDir outsideDir;
    FileTreeBuilder outside{outsideDir.path()};
    FolderSwap swap{caches.path(QStringLiteral("App/mid")), outside.root()};
    QList<CleanupFileCandidate> candidates;
    QSet<quint64> plannedInodes;
};

} // namespace

TEST_F(TrashCleanupExecutorRaceTest, AFolderSwappedAfterTheRecheckCannotRedirectTheMove)
{
    int swaps = 0;
    auto mover = std::make_shared<InterposedTrashMover>(
        locations.trashDirectory(),
        [&] {
            swap.toLink();
            ++swaps;
        },
        [&] { swap.toFolder(); });
    TrashCleanupExecutor executor(locations, 25, mover);
    const CleanupExecutionReport report = CleanupExecutionFixture::runToEnd(executor, candidates);

    EXPECT_EQ(swaps, fileCount);
    EXPECT_EQ(report.movedCount, fileCount);
    expectNothingOutsideMoved();
    EXPECT_EQ(QDir(locations.trashDirectory() + u"/files").entryList(QDir::Files).size(), fileCount);
}

TEST_F(TrashCleanupExecutorRaceTest, AFolderSwappedWhileTheExecutorRunsNeverLetsAnythingOutsideMove)
{
    std::atomic<bool> running{true};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (running.load()) {
            swap.toLink();
            std::this_thread::yield();
            swap.toFolder();
            swaps.fetch_add(1);
        }
    });
    // After each item (a progress report with a batch of one) the run waits for at least one more
    // swap, so the swaps keep pace with the run whatever the machine's speed.
    int seen = 0;
    const auto awaitSwap = [&] {
        while (swaps.load() == seen)
            std::this_thread::yield();
        seen = swaps.load();
    };
    auto mover = std::make_shared<InterposedTrashMover>(locations.trashDirectory(), [] {});
    TrashCleanupExecutor executor(locations, 1, mover);
    const CleanupExecutionReport report = CleanupExecutionFixture::runToEnd(
        executor, candidates, {}, [&](const CleanupExecutionProgress &) { awaitSwap(); });
    running = false;
    swapper.join();

    EXPECT_GE(swaps.load(), fileCount);
    expectNothingOutsideMoved();
    int moved = 0;
    int skipped = 0;
    for (const ExecutionItemResult &result : report.itemResults) {
        if (result.status == Status::succeeded) {
            ++moved;
            continue;
        }
        EXPECT_EQ(result.status, Status::skipped);
        EXPECT_TRUE(result.reasonCode == Code::symbolicLinkDetected || result.reasonCode == Code::pathChanged)
            << result.reasonText.toStdString();
        ++skipped;
    }
    EXPECT_EQ(moved, report.movedCount);
    EXPECT_EQ(moved + skipped, fileCount);
    EXPECT_EQ(QDir(locations.trashDirectory() + u"/files").entryList(QDir::Files).size(), moved);
}

// The entry itself is changed after the re-check: swapped (RENAME_EXCHANGE, so the name is never
// empty) for a symbolic link to an outside file, a named pipe, a socket, a hard link of an outside
// file or an outside file moved in; or the folder holding it is moved out of the allowed roots.
// Whatever lands in the window, only checked identities may reach the Trash, and a swap the re-check
// could not see is caught by the mover, put back and reported as identityChanged.

namespace {

enum class EntrySwapKind
{
    symbolicLink,
    namedPipe,
    socket,
    hardLinkOfOutsideFile,
    outsideFileMovedIn,
    folderMovedAway,
};

constexpr EntrySwapKind entrySwapKinds[] = {
    EntrySwapKind::symbolicLink,          EntrySwapKind::namedPipe,          EntrySwapKind::socket,
    EntrySwapKind::hardLinkOfOutsideFile, EntrySwapKind::outsideFileMovedIn, EntrySwapKind::folderMovedAway,
};

const char *entrySwapName(EntrySwapKind kind)
{
    switch (kind) {
    case EntrySwapKind::symbolicLink:
        return "link";
    case EntrySwapKind::namedPipe:
        return "pipe";
    case EntrySwapKind::socket:
        return "socket";
    case EntrySwapKind::hardLinkOfOutsideFile:
        return "hardlink";
    case EntrySwapKind::outsideFileMovedIn:
        return "movedin";
    case EntrySwapKind::folderMovedAway:
        return "folder";
    }
    return "";
}

// One planned file and the change prepared for it; toggle() makes or undoes the change at once and
// may fail harmlessly when the executor has taken one side away.
struct EntrySwap
{
    EntrySwapKind kind;
    QByteArray path;     // the planned file's name
    QByteArray impostor; // what is swapped in, beside it
    QByteArray folder;   // for folderMovedAway: the folder, and where it goes
    QByteArray away;

    void toggle() const
    {
        if (kind == EntrySwapKind::folderMovedAway) {
            if (::rename(folder.constData(), away.constData()) != 0)
                ::rename(away.constData(), folder.constData());
            return;
        }
        ::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, impostor.constData(), RENAME_EXCHANGE);
    }
};

class TrashCleanupExecutorEntrySwapTest : public testing::Test
{
protected:
    // `perKind` planned files for every kind of change, each with its change prepared.
    void prepare(int perKind)
    {
        for (const EntrySwapKind kind : entrySwapKinds) {
            const QString folder = QString::fromLatin1(entrySwapName(kind));
            for (int i = 0; i < perKind; ++i) {
                const QString name = u"f" + QString::number(i) + u".cache";
                const QString planned = folder + u'/' + name;
                caches.file(planned, "planned");
                candidates.append(RecordedCandidates::cleanupFile(caches.root(), caches.path(planned)));
                plannedInodes.insert(candidates.last().inode());
                const QByteArray path = QFile::encodeName(caches.path(planned));
                const QByteArray impostor = path + ".x";
                const QString outsideName = folder + u'-' + name;
                outside.file(outsideName, "outside the allowed roots");
                const QByteArray outsidePath = QFile::encodeName(outside.path(outsideName));
                EntrySwap swap{kind, path, impostor, {}, {}};
                switch (kind) {
                case EntrySwapKind::symbolicLink:
                    ASSERT_EQ(::symlink(outsidePath.constData(), impostor.constData()), 0);
                    break;
                case EntrySwapKind::namedPipe:
                    ASSERT_EQ(::mkfifo(impostor.constData(), 0600), 0);
                    break;
                case EntrySwapKind::socket:
                    caches.socket(planned + u".x");
                    break;
                case EntrySwapKind::hardLinkOfOutsideFile:
                    ASSERT_EQ(::link(outsidePath.constData(), impostor.constData()), 0);
                    break;
                case EntrySwapKind::outsideFileMovedIn:
                    ASSERT_EQ(::rename(outsidePath.constData(), impostor.constData()), 0);
                    movedIn.append({impostor, outsidePath});
                    break;
                case EntrySwapKind::folderMovedAway:
                    swap.folder = QFile::encodeName(caches.path(folder));
                    swap.away = QFile::encodeName(outside.path(QStringLiteral("moved-folder")));
                    break;
                }
                swaps.append(swap);
            }
        }
    }

    // Whatever state the race left: every folder home, every planned file at its name, every
    // outside file back where it was and unchanged.
    void settleAndExpectNothingOutsideMoved()
    {
        for (const EntrySwap &swap : std::as_const(swaps)) {
            if (swap.kind == EntrySwapKind::folderMovedAway) {
                ::rename(swap.away.constData(), swap.folder.constData());
                continue;
            }
            struct stat status;
            if (::lstat(swap.impostor.constData(), &status) == 0 &&
                plannedInodes.contains(quint64(status.st_ino)))
                swap.toggle();
        }
        for (const auto &[impostor, home] : std::as_const(movedIn))
            EXPECT_EQ(::rename(impostor.constData(), home.constData()), 0) << impostor.toStdString();
        for (const QString &name : QDir(outside.root()).entryList(QDir::Files)) {
            QFile file(outside.path(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(file.readAll(), "outside the allowed roots") << name.toStdString();
        }
        EXPECT_EQ(QDir(outside.root()).entryList(QDir::Files).size(), swaps.size());
    }

    // The Trash holds checked identities only, each with its record.
    int expectOnlyCheckedIdentitiesInTheTrash() const
    {
        const QString files = locations.trashDirectory() + u"/files";
        const QStringList entries =
            QDir(files).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            struct stat status
            {
            };
            EXPECT_EQ(::lstat(QFile::encodeName(files + u'/' + entry).constData(), &status), 0);
            EXPECT_TRUE(S_ISREG(status.st_mode) && plannedInodes.contains(quint64(status.st_ino)))
                << entry.toStdString();
            EXPECT_TRUE(QFile::exists(locations.trashDirectory() + u"/info/" + entry + u".trashinfo"));
        }
        EXPECT_EQ(QDir(locations.trashDirectory() + u"/info").entryList(QDir::Files | QDir::Hidden).size(),
                  entries.size());
        return int(entries.size());
    }

    qsizetype indexOf(const QString &path) const
    {
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            if (candidates.at(i).path() == path)
                return i;
        }
        return -1;
    }

    TemporaryHome home;
    StandardLocations locations = home.locations();
    FileTreeBuilder caches{locations.userCachesDirectory()};
    QTemporaryDir outsideDir;
    FileTreeBuilder outside{outsideDir.path()};
    QList<CleanupFileCandidate> candidates;
    QList<EntrySwap> swaps;
    QList<std::pair<QByteArray, QByteArray>> movedIn;
    QSet<quint64> plannedInodes;
};

} // namespace

TEST_F(TrashCleanupExecutorEntrySwapTest, AChangeInEitherWindowIsPutBackAndReportedAsIdentityChanged)
{
    prepare(40);
    // Before the mover's own look, and inside its rename window: the mover sees the first, and
    // catches the second once the entry has arrived in the Trash.
    for (const bool insideTheMover : {false, true}) {
        SCOPED_TRACE(insideTheMover ? "inside the rename window" : "before the move");
        // One item per run, so that the hooks know which item is being moved.
        qsizetype current = 0;
        const auto swapCurrent = [&] { swaps.at(current).toggle(); };
        auto mover = std::make_shared<InterposedTrashMover>(
            locations.trashDirectory(),
            [&] {
                if (!insideTheMover)
                    swapCurrent();
            },
            swapCurrent,
            [&] {
                if (insideTheMover)
                    swapCurrent();
            });
        TrashCleanupExecutor executor(locations, 1, mover);
        QList<ExecutionItemResult> results;
        for (current = 0; current < candidates.size(); ++current)
            results.append(CleanupExecutionFixture::runToEnd(executor, {candidates.at(current)}).itemResults);
        ASSERT_EQ(results.size(), candidates.size());
        for (const ExecutionItemResult &result : results) {
            EXPECT_EQ(result.status, Status::skipped) << result.originalPath.toStdString();
            EXPECT_EQ(result.reasonCode, Code::identityChanged) << result.reasonText.toStdString();
            EXPECT_EQ(result.reasonText,
                      QStringLiteral("文件身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。"));
        }
        EXPECT_EQ(expectOnlyCheckedIdentitiesInTheTrash(), 0);
        // Everything is where it was: each planned file at its name, each change undone.
        for (const CleanupFileCandidate &candidate : std::as_const(candidates)) {
            struct stat status;
            ASSERT_EQ(::lstat(QFile::encodeName(candidate.path()).constData(), &status), 0);
            EXPECT_EQ(quint64(status.st_ino), candidate.inode()) << candidate.path().toStdString();
        }
    }
    settleAndExpectNothingOutsideMoved();
}

TEST_F(TrashCleanupExecutorEntrySwapTest, ARacingThreadNeverGetsAnythingButACheckedIdentityIntoTheTrash)
{
    prepare(200);
    ASSERT_GE(candidates.size(), 1000);
    std::atomic<qsizetype> current{0};
    std::atomic<bool> running{true};
    std::atomic<int> rounds{0};
    std::thread racer([&] {
        while (running.load()) {
            const EntrySwap &swap = swaps.at(current.load());
            swap.toggle();
            std::this_thread::yield();
            swap.toggle();
            rounds.fetch_add(1);
        }
    });
    // After each item the run waits for at least one more round on the next one, so the race keeps
    // pace with the run whatever the machine's speed.
    int seen = 0;
    const auto nextItem = [&](const CleanupExecutionProgress &progress) {
        current = std::min<qsizetype>(progress.completedCount, candidates.size() - 1);
        while (rounds.load() <= seen + 1 && progress.completedCount < candidates.size())
            std::this_thread::yield();
        seen = rounds.load();
    };
    TrashCleanupExecutor executor(locations, 1, nullptr);
    const CleanupExecutionReport report =
        CleanupExecutionFixture::runToEnd(executor, candidates, {}, nextItem);
    running = false;
    racer.join();

    int moved = 0;
    for (const ExecutionItemResult &result : report.itemResults) {
        if (result.status == Status::succeeded) {
            ++moved;
            continue;
        }
        EXPECT_EQ(result.status, Status::skipped) << result.reasonText.toStdString();
        const EntrySwapKind kind = swaps.at(indexOf(result.originalPath)).kind;
        // What the re-check sees in the act; anything the mover catches is identityChanged.
        QSet<Code> expected{Code::identityChanged};
        if (kind == EntrySwapKind::symbolicLink)
            expected.insert(Code::symbolicLinkDetected);
        if (kind == EntrySwapKind::namedPipe || kind == EntrySwapKind::socket)
            expected.insert(Code::fileTypeChanged);
        if (kind == EntrySwapKind::folderMovedAway)
            expected.insert(Code::pathChanged);
        EXPECT_TRUE(expected.contains(result.reasonCode))
            << entrySwapName(kind) << ": " << result.reasonText.toStdString();
    }
    EXPECT_EQ(moved, report.movedCount);
    EXPECT_EQ(expectOnlyCheckedIdentitiesInTheTrash(), moved);
    settleAndExpectNothingOutsideMoved();
}
