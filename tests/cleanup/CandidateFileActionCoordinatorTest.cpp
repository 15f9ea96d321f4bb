/*
 * Tests the coordinator that shows a scanned file in a file manager or previews it, and raises an
 * alert when the file no longer matches its record. The fixture writes files under a temporary
 * home and records them as candidates, so a test must record first and change the file afterwards.
 * Reveals mostly end in a double that lists the paths it was given. Previews are read on a worker,
 * so tests let them settle before looking at the finished result. Validator and reader doubles let
 * a test pass the path check, read without privileges or hold a read up.
 */
#include "CandidateFileActionCoordinator.h"
#include "CandidatePreviewReader.h"
#include "CleanupViewModelDoubles.h"
#include "DBusFileManagerRevealer.h"
#include "DiskScanner.h"
#include "FileTreeBuilder.h"
#include "InMemoryCleanupHistoryStore.h"
#include "InjectedFileManagerRevealer.h"
#include "PrivateSessionBus.h"
#include "RecordedCandidates.h"
#include "TemporaryHome.h"
#include "UnprivilegedCall.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include <cstdio>
#include <sys/stat.h>

namespace {

// The alert for a failed reveal is expected to carry this same title, so a new wording affects
// that test too.
const QString staleTitle = QStringLiteral("无法打开此候选");
const QString staleMessage = QStringLiteral("扫描结果已过期，请重新扫描。");

// Passes every candidate, as the check by path does when the file is swapped only after it: what
// the preview shows must then rest on its own check of the opened file.
class PassingValidator final : public CandidateFileIdentityValidating
{
public:
    std::expected<QString, CandidateFileIdentityFailure>
    validate(const CleanupFileCandidate &candidate) const override
    {
        // Nothing on disk is looked at, so a stale alert seen with this double has to come from
        // the reading step.
        return candidate.path();
    }
};

// The live reading, done as an ordinary user: tests run as root, who may read anything.
class UnprivilegedPreviewReader final : public CandidatePreviewReading
{
public:
    std::expected<FilePreview, CandidatePreviewFailure> read(const CleanupFileCandidate &candidate) const override
    {
        // The optional gives the lambda a place to put its result; the dereference below relies on
        // run having finished the lambda before it returns.
        std::optional<std::expected<FilePreview, CandidatePreviewFailure>> made;
        UnprivilegedCall::run([&] { made = readCandidatePreview(candidate); });
        return *made;
    }
};

// Files in a temporary caches folder, recorded as a scan would have recorded them, and a coordinator
// whose file manager is a double.
class CandidateFileActionCoordinatorTest : public ::testing::Test
{
public:
    QString root() const { return m_files.root(); }
    QString path(const QString &name) const { return m_files.path(name); }

    CleanupFileCandidate recorded(const QString &name, const QByteArray &contents = "scanned contents")
    {
        // The file is written before the candidate is built from it, so the record describes these
        // contents and this inode. Whatever a test does to the path afterwards is a difference
        // from the record.
        m_files.file(name, contents);
        return RecordedCandidates::cleanupFile(root(), path(name));
    }

    // Puts a different file (a new inode) at the path, keeping the old one's contents.
    void replaceWithNewFile(const QString &name)
    {
        // The copy is made while the old file still exists, so the two cannot share an inode.
        // std::rename then takes over the occupied name, which QFile::rename would refuse to do. A
        // failed assertion here leaves only this helper, not the test that called it.
        QFile::copy(path(name), path(name + u".new"));
        ASSERT_EQ(std::rename(QFile::encodeName(path(name + u".new")).constData(),
                              QFile::encodeName(path(name)).constData()),
                  0);
    }

    // Declared ahead of the file builder, whose initializer asks it for the caches folder. The
    // members are public because the change functions of the stale cases reach them from outside
    // the class.
    TemporaryHome m_home;
    FileTreeBuilder m_files{m_home.locations().userCachesDirectory()};
    std::shared_ptr<InjectedFileManagerRevealer> m_revealer = std::make_shared<InjectedFileManagerRevealer>();
};

// A preview is made on a worker; this waits until the coordinator has taken its outcome.
bool coordinatorPreviewSettled(const CandidateFileActionCoordinator &coordinator)
{
    // Events are processed while waiting, which lets the worker's outcome be delivered to this
    // thread. True means only that loading is over: a stale or unreadable file settles too, so
    // callers still check for a preview or an alert.
    return QTest::qWaitFor([&] { return !coordinator.isPreviewLoading(); }, 20000);
}

struct StaleCase
{
    const char *name;
    // Gets the fixture and the file's name within the caches folder, and runs after the candidate
    // has been recorded.
    std::function<void(CandidateFileActionCoordinatorTest &, const QString &)> change;
};

TEST_F(CandidateFileActionCoordinatorTest, ChangedFilesAreNeitherRevealedNorPreviewedAndRaiseTheStaleAlert)
{
    const QList<StaleCase> cases{
        {"deleted", [](auto &test, const QString &name) { QFile::remove(test.path(name)); }},
        {"replaced by a new file", [](auto &test, const QString &name) { test.replaceWithNewFile(name); }},
        {"link to the scanned file swapped in",
         [](auto &test, const QString &name) {
             // The link leads to the very file that was scanned, with the same inode and contents.
             // A check that followed links would find a match, so the path itself has to be
             // examined.
             QFile::rename(test.path(name), test.path(u"moved"_qs));
             test.m_files.symlink(name, test.path(u"moved"_qs));
         }},
        {"rewritten",
         [](auto &test, const QString &name) {
             // Inode and contents stay as recorded; the modification time alone moves, by a whole
             // hour, so the resolution of file times cannot hide the difference.
             test.m_files.modified(name, QDateTime::currentDateTimeUtc().addSecs(-3600));
         }},
        {"folder in its place",
         [](auto &test, const QString &name) {
             // The file has to go first, as a folder cannot be made under a name still in use.
             QFile::remove(test.path(name));
             test.m_files.directory(name);
         }},
    };
    for (const StaleCase &stale : cases) {
        SCOPED_TRACE(stale.name);
        // Each case gets a file of its own, for example "replaced-by-a-new-file.cache", so what
        // one case leaves behind cannot disturb the next.
        const QString name = QString::fromLatin1(stale.name).replace(u' ', u'-') + u".cache";
        const CleanupFileCandidate candidate = recorded(name);
        stale.change(*this, name);

        CandidateFileActionCoordinator revealing(m_revealer);
        revealing.revealInFinder(candidate);
        // Checked straight after the call with no waiting: the identity check and its alert must
        // be complete when revealInFinder returns.
        EXPECT_TRUE(m_revealer->revealedPaths().isEmpty());
        EXPECT_EQ(revealing.alertKind(), u"staleResult");
        EXPECT_EQ(revealing.alertTitle(), staleTitle);
        EXPECT_EQ(revealing.alertMessage(), staleMessage);

        // A second coordinator is used so that the alert left by the reveal cannot satisfy the
        // checks on the preview.
        CandidateFileActionCoordinator previewing(m_revealer);
        previewing.preview(candidate);
        ASSERT_TRUE(coordinatorPreviewSettled(previewing));
        EXPECT_FALSE(previewing.hasPreview());
        EXPECT_EQ(previewing.alert(), CandidateFileActionAlert{CandidateFileActionAlert::Kind::staleResult});
        EXPECT_EQ(previewing.alertTitle(), staleTitle);
        EXPECT_EQ(previewing.alertMessage(), staleMessage);
    }
}

TEST_F(CandidateFileActionCoordinatorTest, PreviewChecksTheOpenedFileItselfAndReadsNothingThroughALink)
{
    using Kind = CandidateFileIdentityFailure::Kind;
    // The link's target has text of its own, which would turn up in a preview if the link were
    // followed.
    m_files.file(u"elsewhere/secret.txt"_qs, "secret text");

    const CleanupFileCandidate linked = recorded(u"linked.log"_qs, "scanned text");
    QFile::remove(path(u"linked.log"_qs));
    m_files.symlink(u"linked.log"_qs, path(u"elsewhere/secret.txt"_qs));

    // The copy holds the same text, so contents could not tell the two files apart; the inode is
    // the expected reason.
    const CleanupFileCandidate replaced = recorded(u"replaced.log"_qs, "scanned text");
    replaceWithNewFile(u"replaced.log"_qs);

    // A pipe would block an ordinary open until a writer came.
    const CleanupFileCandidate piped = recorded(u"piped.log"_qs, "scanned text");
    // mkfifo fails when the name already exists, so the recorded file is removed first.
    QFile::remove(path(u"piped.log"_qs));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"piped.log"_qs)).constData(), 0600), 0);

    const struct
    {
        // A reference, so the candidates above must outlive this table.
        const CleanupFileCandidate &candidate;
        CandidateFileIdentityFailure failure;
    } cases[]{
        {linked, CandidateFileIdentityFailure::of(Kind::symbolicLink)},
        {replaced, CandidateFileIdentityFailure::of(Kind::inodeChanged)},
        {piped, CandidateFileIdentityFailure::of(Kind::notRegularFile)},
    };
    for (const auto &swapped : cases) {
        SCOPED_TRACE(swapped.candidate.path().toStdString());
        // Read directly first, because the failure names the exact reason, while the coordinator's
        // alert says only that the result is stale.
        const auto read = readCandidatePreview(swapped.candidate);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(),
                  (CandidatePreviewFailure{CandidatePreviewFailure::Kind::stale, swapped.failure, 0}));

        // With the path check always passing, the same three files must still be turned away by
        // the check made on the opened file.
        CandidateFileActionCoordinator coordinator(m_revealer, std::make_shared<PassingValidator>());
        coordinator.preview(swapped.candidate);
        ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
        EXPECT_FALSE(coordinator.hasPreview());
        EXPECT_TRUE(coordinator.previewMap().isEmpty());
        EXPECT_EQ(coordinator.alertKind(), u"staleResult");
    }
}

TEST_F(CandidateFileActionCoordinatorTest, UnchangedFileThatCannotBeReadRaisesThePreviewUnavailableAlert)
{
    const CleanupFileCandidate candidate = recorded(u"locked.log"_qs, "private text");
    // Mode 0 alone would not stop root from reading, hence the unprivileged reader below.
    ASSERT_EQ(::chmod(QFile::encodeName(candidate.path()).constData(), 0), 0);
    // The user may look the file up, so its identity still matches; only reading it is refused.
    const QString top = QDir(m_home.path() + u"/..").absolutePath();
    // Walks from the caches folder up to the parent of the temporary home. Mode 0711 lets other
    // users pass through a folder without listing it, which is enough to look the file up. The
    // break also ends the walk if the top were "/", where cdUp stays put and the prefix test would
    // remain true.
    for (QDir folder(root()); folder.absolutePath().startsWith(top); folder.cdUp()) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder.absolutePath()).constData(), 0711), 0);
        if (folder.absolutePath() == top)
            break;
    }

    // The worker reads as an ordinary user would.
    CandidateFileActionCoordinator coordinator(m_revealer, nullptr, std::make_shared<UnprivilegedPreviewReader>());
    coordinator.preview(candidate);
    ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
    const std::optional<CandidateFileActionAlert> alert = coordinator.alert();
    const bool previewed = coordinator.hasPreview();
    EXPECT_FALSE(previewed);
    // An empty optional compares unequal to an alert, so this assertion also guards the
    // dereferences that follow.
    ASSERT_EQ(alert, CandidateFileActionAlert{CandidateFileActionAlert::Kind::quickLookUnavailable});
    EXPECT_EQ(alert->title(), u"无法快速预览");
    EXPECT_EQ(alert->message(), u"快速预览暂不可用，请稍后重试或重新扫描。");
}

TEST_F(CandidateFileActionCoordinatorTest, UnchangedFileIsRevealedByItsPathEvenWhenOnlyItsSizeChanged)
{
    // A fixed time in the past, set before recording and again after the append, so that the size
    // is the only thing that differs from the record.
    const QDateTime scannedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    m_files.file(u"grown.cache"_qs, "short").modified(u"grown.cache"_qs, scannedAt);
    const CleanupFileCandidate candidate = RecordedCandidates::cleanupFile(root(), path(u"grown.cache"_qs));
    QFile grown(path(u"grown.cache"_qs));
    ASSERT_TRUE(grown.open(QIODevice::Append));
    grown.write("and longer now");
    grown.close();
    // Set after the close, since flushing the appended bytes would move the modification time
    // again.
    m_files.modified(u"grown.cache"_qs, scannedAt);

    CandidateFileActionCoordinator coordinator(m_revealer);
    // Attached before the reveal, so even an alert raised and withdrawn at once would be counted.
    QSignalSpy alerts(&coordinator, &CandidateFileActionCoordinator::alertChanged);
    coordinator.revealInFinder(candidate);
    EXPECT_EQ(m_revealer->revealedPaths(), QStringList{path(u"grown.cache"_qs)});
    EXPECT_FALSE(coordinator.hasAlert());
    EXPECT_EQ(alerts.count(), 0);
    coordinator.preview(candidate);
    ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
    ASSERT_TRUE(coordinator.hasPreview());
    // All 19 bytes appear, the 5 recorded and the 14 appended: the preview shows the file as it is
    // now and does not stop at the recorded size.
    EXPECT_EQ(coordinator.currentPreview()->text, u"shortand longer now");
}

TEST_F(CandidateFileActionCoordinatorTest, PreviewShowsImagesTextUpTo64KiBAndOtherwiseOnlyASummary)
{
    QByteArray png;
    {
        // PNG is lossless, so the size and colour drawn here can be compared exactly with the
        // decoded picture.
        QImage picture(40, 24, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    // A PNG signature in front of bytes that are no picture.
    const QByteArray brokenPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(64, '\x01');
    // The limit is 65536 bytes. The letters fill 65535, so only the first of the three UTF-8 bytes
    // of the next character fits, and the expected text is the 65535 letters alone.
    const QByteArray nearLimit = QByteArray(64 * 1024 - 1, 'a') + "中" + QByteArray(100, 'b');
    const struct
    {
        QString name;
        QByteArray contents;
        // Has to follow from the contents, not the name: files ending in ".cache" are expected as
        // text, image and summary alike.
        QString kind;
        QString text;
        // Whether text was left out, which the note must then say. A file of exactly 65536 bytes
        // still fits whole, so its value is false.
        bool truncated;
    } cases[]{
        {u"notes.log"_qs, "第一行\nsecond line\n", u"text"_qs, u"第一行\nsecond line\n"_qs, false},
        {u"page.cache"_qs, "<html><b>bold</b></html>\n", u"text"_qs, u"<html><b>bold</b></html>\n"_qs, false},
        {u"exact.log"_qs, QByteArray(64 * 1024, 'x'), u"text"_qs, QString(64 * 1024, u'x'), false},
        // The character cut by the limit is left out rather than shown broken.
        {u"long.log"_qs, nearLimit, u"text"_qs, QString(64 * 1024 - 1, u'a'), true},
        {u"icon.cache"_qs, png, u"image"_qs, {}, false},
        {u"broken.cache"_qs, brokenPng, u"summary"_qs, {}, false},
        {u"blob.cache"_qs,
         QByteArray(3, '\0') + "binary" + QByteArray(1, '\0') + "data",
         u"summary"_qs,
         {},
         false},
        {u"empty.cache"_qs, {}, u"summary"_qs, {}, false},
    };
    for (const auto &file : cases) {
        SCOPED_TRACE(file.name.toStdString());
        const CleanupFileCandidate candidate = recorded(file.name, file.contents);
        CandidateFileActionCoordinator coordinator(m_revealer);
        coordinator.preview(candidate);
        ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
        ASSERT_TRUE(coordinator.hasPreview());
        EXPECT_FALSE(coordinator.hasAlert());
        const QVariantMap shown = coordinator.previewMap();
        EXPECT_EQ(shown.value(u"kind"_qs).toString(), file.kind);
        EXPECT_EQ(shown.value(u"fileName"_qs).toString(), file.name);
        EXPECT_FALSE(shown.value(u"sizeText"_qs).toString().isEmpty());
        EXPECT_FALSE(shown.value(u"kindText"_qs).toString().isEmpty());
        EXPECT_EQ(shown.value(u"text"_qs).toString(), file.text);
        EXPECT_EQ(shown.value(u"note"_qs).toString().isEmpty(), !file.truncated);
        // Counts the whole file, not the part shown: 65638 bytes for long.log, though its text has
        // 65535 characters.
        EXPECT_EQ(coordinator.currentPreview()->byteCount, file.contents.size());
        const QImage picture = shown.value(u"picture"_qs).value<QImage>();
        if (file.kind == u"image") {
            EXPECT_EQ(picture.size(), QSize(40, 24));
            EXPECT_EQ(picture.pixelColor(20, 12), QColor(Qt::darkCyan));
        } else {
            EXPECT_TRUE(picture.isNull());
        }
    }
}

TEST_F(CandidateFileActionCoordinatorTest, ANewPreviewEndsTheLastAndClosingTheReviewClearsPreviewAndAlert)
{
    const CleanupFileCandidate first = recorded(u"first.log"_qs, "first");
    const CleanupFileCandidate second = recorded(u"second.log"_qs, "second");
    const CleanupFileCandidate gone = recorded(u"gone.log"_qs, "gone");
    QFile::remove(path(u"gone.log"_qs));

    CandidateFileActionCoordinator coordinator(m_revealer);
    coordinator.preview(first);
    // Asked for before any event is processed, so the first preview's outcome must be dropped even
    // if its worker finishes last.
    coordinator.preview(second);
    ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
    ASSERT_TRUE(coordinator.hasPreview());
    EXPECT_EQ(coordinator.currentPreview()->text, u"second");

    // A stale request does not leave the earlier candidate's preview on screen.
    coordinator.preview(gone);
    // No waiting here: the earlier preview has to be gone by the time the call returns.
    EXPECT_FALSE(coordinator.hasPreview());
    EXPECT_EQ(coordinator.alertKind(), u"staleResult");
    coordinator.dismissAlert();
    EXPECT_FALSE(coordinator.hasAlert());

    coordinator.preview(first);
    ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
    // Raises an alert while a preview is open, to show that the two are kept apart: closing the
    // preview below leaves the alert up.
    coordinator.revealInFinder(gone);
    ASSERT_TRUE(coordinator.hasPreview());
    ASSERT_TRUE(coordinator.hasAlert());
    coordinator.closePreview();
    EXPECT_FALSE(coordinator.hasPreview());
    EXPECT_TRUE(coordinator.hasAlert());

    coordinator.preview(first);
    ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
    // The spies start once the preview has settled, so they count only what endCandidateReview
    // emits, one signal for each.
    QSignalSpy previews(&coordinator, &CandidateFileActionCoordinator::previewChanged);
    QSignalSpy alerts(&coordinator, &CandidateFileActionCoordinator::alertChanged);
    coordinator.endCandidateReview();
    EXPECT_FALSE(coordinator.hasPreview());
    EXPECT_FALSE(coordinator.hasAlert());
    EXPECT_EQ(coordinator.alertKind(), u"");
    EXPECT_EQ(previews.count(), 1);
    EXPECT_EQ(alerts.count(), 1);
}

// Stands for the live reading and records the thread it ran on; each read waits until the test
// opens the gate, so the test sees what the window does meanwhile.
class GatedPreviewReader final : public CandidatePreviewReading
{
public:
    std::expected<FilePreview, CandidatePreviewFailure> read(const CleanupFileCandidate &candidate) const override
    {
        // Stored before the counter rises, so a test that has seen the count can rely on the
        // thread being set.
        readThread = QThread::currentThread();
        ++started;
        gate.acquire();
        return readCandidatePreview(candidate);
    }

    // The semaphore starts at zero and each call adds one permit, so one call lets exactly one
    // read through, even if that read has not started yet.
    void open() const { gate.release(); }

    mutable std::atomic<QThread *> readThread{nullptr};
    mutable std::atomic<int> started{0};
    mutable QSemaphore gate;
};

TEST_F(CandidateFileActionCoordinatorTest, ALargePictureIsReadAndDecodedOnAWorkerWhileTheWindowGoesOn)
{
    // Just under the 16 MiB limit as an uncompressed picture.
    const QString pictureName = u"wallpaper.cache"_qs;
    // At three bytes a pixel, 2360 × 2360 pixels take 16,708,800 bytes, and 16 MiB is 16,777,216,
    // which leaves room for the header.
    QImage wide(2360, 2360, QImage::Format_RGB888);
    wide.fill(QColor(40, 90, 200));
    ASSERT_TRUE(wide.save(path(u"wallpaper.bmp"_qs), "BMP"));
    ASSERT_TRUE(QFile::rename(path(u"wallpaper.bmp"_qs), path(pictureName)));
    ASSERT_GT(QFileInfo(path(pictureName)).size(), 16'000'000);
    ASSERT_LE(QFileInfo(path(pictureName)).size(), FilePreview::imageByteLimit);
    // Built directly from the saved picture, as recorded() would write its own contents over it.
    const CleanupFileCandidate picture = RecordedCandidates::cleanupFile(root(), path(pictureName));
    const CleanupFileCandidate other = recorded(u"other.log"_qs, "other");

    auto reader = std::make_shared<GatedPreviewReader>();
    CandidateFileActionCoordinator coordinator(m_revealer, nullptr, reader);
    coordinator.preview(picture);
    EXPECT_TRUE(coordinator.isPreviewLoading());
    EXPECT_FALSE(coordinator.hasPreview());
    // Waits until the worker has entered the read, so the checks that follow really run during a
    // preview in progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->started == 1; }, 10000));

    // The read is held up, yet the UI thread answers events and the other actions.
    bool timerFired = false;
    // A zero timer fires only when the event loop turns. A read on this thread would be stuck at
    // the gate and never let it.
    QTimer::singleShot(0, &coordinator, [&] { timerFired = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return timerFired; }, 2000));
    coordinator.revealInFinder(other);
    EXPECT_EQ(m_revealer->revealedPaths(), QStringList{other.path()});
    EXPECT_TRUE(coordinator.isPreviewLoading());

    reader->open();
    ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
    ASSERT_TRUE(coordinator.hasPreview());
    EXPECT_NE(reader->readThread.load(), QThread::currentThread());
    // Without this the check above would also pass if no thread had been stored at all.
    EXPECT_NE(reader->readThread.load(), nullptr);
    const QVariantMap shown = coordinator.previewMap();
    EXPECT_EQ(shown.value(u"kind"_qs).toString(), u"image");
    const QImage decoded = shown.value(u"picture"_qs).value<QImage>();
    // The square picture is larger than the limit, so it is scaled down until both sides equal it;
    // the single colour survives the scaling.
    EXPECT_EQ(decoded.size(), QSize(FilePreview::pictureSideLimit, FilePreview::pictureSideLimit));
    EXPECT_EQ(decoded.pixelColor(100, 100), QColor(40, 90, 200));

    // A preview still being made when the review closes never appears.
    QSignalSpy previews(&coordinator, &CandidateFileActionCoordinator::previewChanged);
    coordinator.preview(other);
    // Drops the signals from starting this preview, so what remains belongs to the closing and
    // whatever follows it.
    previews.clear();
    coordinator.endCandidateReview();
    EXPECT_FALSE(coordinator.isPreviewLoading());
    // The read is let go although nobody wants its result, as the worker would otherwise wait at
    // the gate for good.
    reader->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->started == 2; }, 10000));
    // This wait is meant to run out: it gives the late outcome 300 ms to arrive, and it must not
    // show.
    EXPECT_FALSE(QTest::qWaitFor([&] { return coordinator.hasPreview(); }, 300));
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(CandidateFileActionCoordinatorTest, ARevealNothingOnTheDesktopTookRaisesTheAlertNamingTheFolder)
{
    // A session bus without a file manager, and no program that opens folders.
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    // The function returning false stands for the failed attempt to open the folder, the last
    // resort once the bus has no file manager to offer.
    auto revealer = std::make_shared<DBusFileManagerRevealer>([](const QString &) { return false; },
                                                              bus.connect(u"coordinator-application"_qs));
    const CleanupFileCandidate candidate = recorded(u"shown.cache"_qs);
    CandidateFileActionCoordinator coordinator(revealer);
    coordinator.revealInFinder(candidate);
    // The file is unchanged, so the request goes out and its failure comes back later through the
    // event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator.hasAlert(); }, 10000));
    EXPECT_EQ(coordinator.alertKind(), u"revealFailed");
    EXPECT_EQ(coordinator.alertTitle(), staleTitle);
    // The bus's own words stay in the log; the alert names the folder to open by other means.
    EXPECT_EQ(coordinator.alertMessage(),
              u"没有文件管理器响应，未能显示这个文件。它所在的文件夹是 %1，可以在任意文件管理器或终端中打开。"_qs.arg(
                  QFileInfo(candidate.path()).path()));

    // A closed page hears nothing of a late failure.
    auto late = std::make_unique<CandidateFileActionCoordinator>(revealer);
    late->revealInFinder(candidate);
    // Destroyed while its request may still be under way; the shared revealer lives on and must
    // not call back into it.
    late.reset();
    // The old alert has to go, or the wait below would succeed at once without a second failure.
    coordinator.dismissAlert();
    coordinator.revealInFinder(candidate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator.hasAlert(); }, 10000));
}

// The screens name candidates by id; the coordinator finds them in its view model's current report.
TEST_F(CandidateFileActionCoordinatorTest, ScreenActionsFindCandidatesByIdInTheCurrentReport)
{
    m_files.file(u"app/data.cache"_qs, "cached data");
    // A real scan supplies genuine ids and file records, which the scripted scanner then hands to
    // the model.
    DiskScanner scanner(m_home.locations());
    QFuture<CleanupScanReport> scanned = scanner.scan({}, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanned.isFinished(); }, 20000));
    auto scripted = std::make_shared<ScriptedDiskScanner>();
    CleanupViewModel model(scripted, std::make_shared<InMemoryCleanupHistoryStore>(),
                           std::make_shared<ScriptedCleanupExecutor>());
    model.startScan();
    scripted->finish(0, scanned.result());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == CleanupViewModel::Phase::completed; }));
    const QString id = model.report()->results[0].candidates.at(0).id();

    CandidateFileActionCoordinator coordinator(m_revealer);
    coordinator.revealCandidate(id);
    EXPECT_EQ(coordinator.alertKind(), u"staleResult") << "without a view model no id is known";
    coordinator.dismissAlert();

    // The coordinator is given a plain pointer; the model is declared earlier and so is destroyed
    // later.
    coordinator.setViewModel(&model);
    coordinator.revealCandidate(id);
    EXPECT_EQ(m_revealer->revealedPaths(), QStringList{path(u"app/data.cache"_qs)});
    coordinator.previewCandidate(id);
    ASSERT_TRUE(coordinatorPreviewSettled(coordinator));
    EXPECT_EQ(coordinator.previewMap().value(u"text"_qs).toString(), u"cached data");
    EXPECT_FALSE(coordinator.hasAlert());

    QVariantMap detail = coordinator.candidateDetail(id);
    EXPECT_EQ(detail.value(u"categoryName"_qs).toString(), u"用户与应用缓存");
    EXPECT_EQ(detail.value(u"sourcePath"_qs).toString(), path(u"app/data.cache"_qs));
    EXPECT_EQ(detail.value(u"coverageStatus"_qs).toString(), u"completed");
    EXPECT_FALSE(detail.value(u"isSelectedForCleanup"_qs).toBool());
    model.setCandidateSelected(id, true);
    // Asked for again, because the map fetched before is a copy that does not follow the
    // selection.
    EXPECT_TRUE(coordinator.candidateDetail(id).value(u"isSelectedForCleanup"_qs).toBool());

    // Shaped like an id but matching no candidate in the report. The preview still open from the
    // known id must close as well.
    coordinator.previewCandidate(u"user-caches|0|0|/nowhere"_qs);
    EXPECT_FALSE(coordinator.hasPreview());
    EXPECT_EQ(coordinator.alertKind(), u"staleResult");
    EXPECT_TRUE(coordinator.candidateDetail(u"user-caches|0|0|/nowhere"_qs).isEmpty());
}

} // namespace
