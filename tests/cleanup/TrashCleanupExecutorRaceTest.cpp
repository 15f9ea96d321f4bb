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
#include <sys/stat.h>
#include <thread>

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
    InterposedTrashMover(QString trash, std::function<void()> before, std::function<void()> after = {})
        : m_mover(std::move(trash)), m_before(std::move(before)), m_after(std::move(after))
    {
    }

    std::expected<void, SystemError> moveEntryToTrash(int parentDirectory, const QByteArray &name,
                                                      const QString &originalPath) override
    {
        m_before();
        auto moved = m_mover.moveEntryToTrash(parentDirectory, name, originalPath);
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
            plannedInodes.insert(quint64(candidates.last().inode));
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
