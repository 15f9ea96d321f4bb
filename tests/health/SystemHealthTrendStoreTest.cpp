#include "SystemHealthTrendStore.h"
#include "FileSystemHealthDocumentAccess.h"
#include "InMemorySystemHealthDocumentAccess.h"
#include "StoredDate.h"
#include "StoredFileHazards.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Samples are placed by their offset in seconds from this moment, so the spacing and age limits
// can be hit to the second.
const QDateTime trendStoreStart(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);

// Waits up to 30 seconds while Qt events keep being processed, so work that needs the event loop
// can finish. A timeout is recorded as a failure but does not stop the function, and result() then
// blocks until the future is done.
template <typename T> T trendStoreAwait(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
    // A QFuture<void> has no result to return, so that branch must not be compiled for it.
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Sets the fields the four series are made from: the CPU load, the memory pressure level, both
// network rates and the free bytes of the volume.
SystemHealthSample trendStoreSample(qint64 seconds, qint64 freeBytes = 500)
{
    SystemHealthSample sample;
    sample.capturedAt = trendStoreStart.addSecs(seconds);
    sample.cpuLoad = 0.25;
    sample.memoryPressure = MemoryPressureLevel::critical;
    sample.network.downloadBytesPerSecond = 100;
    sample.network.uploadBytesPerSecond = 20;
    sample.volumeFreeBytes = freeBytes;
    return sample;
}

// Records samples at the given seconds and waits for the last one.
void trendStoreRecordAll(SystemHealthTrendStore &store, const QList<qint64> &seconds)
{
    // Only the last future is awaited, so the earlier records may still be queued when the next
    // one is made. The tests rely on the store handling them in the order of the calls.
    QFuture<void> last;
    for (qint64 at : seconds)
        last = store.record(trendStoreSample(at));
    trendStoreAwait(last);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray trendStoreFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SystemHealthTrendStoreFile, TheFirstRecordIsReadBackByTheNextStore)
{
    // The folder lies two levels below the temporary directory and is not created here, so the
    // first record has to make it.
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/Mirelune/system-health");
    {
        // The inner scope destroys this store before the next one is built, so whatever the second
        // store shows must have come from the file.
        SystemHealthTrendStore store(std::make_shared<FileSystemHealthDocumentAccess>(folder));
        EXPECT_EQ(trendStoreAwait(store.current()), SystemHealthTrends::empty());
        trendStoreAwait(store.record(trendStoreSample(0)));
        EXPECT_FALSE(trendStoreAwait(store.currentPersistFailure()).has_value());
        EXPECT_EQ(store.storageLocation(), folder);
    }
    SystemHealthTrendStore reread(std::make_shared<FileSystemHealthDocumentAccess>(folder));
    const SystemHealthTrends trends = trendStoreAwait(reread.current());
    const QDateTime at = trendStoreStart;
    // One sample feeds four series: the load goes in as it is, critical pressure becomes 4,
    // download and upload are added to 120, and the free bytes go in as 500. The timestamp must
    // also come back from the JSON unchanged.
    EXPECT_EQ(trends.cpu, (QList<SystemHealthTrendPoint>{{at, 0.25}}));
    EXPECT_EQ(trends.memoryPressure, (QList<SystemHealthTrendPoint>{{at, 4}}));
    EXPECT_EQ(trends.network, (QList<SystemHealthTrendPoint>{{at, 120}}));
    EXPECT_EQ(trends.disk, (QList<SystemHealthTrendPoint>{{at, 500}}));
}

TEST(SystemHealthTrendStoreFile, ADocumentWithKeysInAnyOrderAndExtraMembersIsRead)
{
    // Timestamps are stored as a number of seconds. They are printed in fixed notation because the
    // default format keeps only six significant digits, too few for a large count of seconds.
    const double seconds = StoredDate::toReferenceSeconds(trendStoreStart);
    const QByteArray document =
        QByteArray(R"({"disk":[],"network":[],"extra":1,"memoryPressure":[{"value":0,"timestamp":)") +
        QByteArray::number(seconds, 'f', 3) + R"(,"note":"x"}],"cpu":[],"formatVersion":1})";
    SystemHealthTrendStore store(std::make_shared<InMemorySystemHealthDocumentAccess>(document));
    EXPECT_EQ(trendStoreAwait(store.current()).memoryPressure,
              (QList<SystemHealthTrendPoint>{{trendStoreStart, 0}}));
}

TEST(SystemHealthTrendStoreBounds, ShortSeriesKeepSixtyAndDiskPointsAreSpacedAndKeptThirtyDays)
{
    auto access = std::make_shared<InMemorySystemHealthDocumentAccess>();
    SystemHealthTrendStore store(access);
    // 61 samples from 0 to 300 seconds, one more than a short series holds.
    QList<qint64> everyFiveSeconds;
    for (qint64 i = 0; i < 61; ++i)
        everyFiveSeconds.append(i * 5);
    trendStoreRecordAll(store, everyFiveSeconds);
    SystemHealthTrends trends = trendStoreAwait(store.current());
    EXPECT_EQ(trends.cpu.size(), 60);
    EXPECT_EQ(trends.network.size(), 60);
    // The oldest point is the one dropped, so the series now begins with the second sample.
    EXPECT_EQ(trends.memoryPressure.first().timestamp, trendStoreStart.addSecs(5));
    // 300 seconds is far below the six hours required between disk points, so only the first
    // sample added one.
    EXPECT_EQ(trends.disk.size(), 1);
    // Each record writes the document once, even when several are waiting and though most of them
    // add no disk point.
    EXPECT_EQ(access->writeCount(), 61);

    // 21,599 s after the disk point adds nothing; exactly 21,600 s adds one; a clock set back adds none.
    trendStoreRecordAll(store, {21'599, 21'600, 21'000});
    trends = trendStoreAwait(store.current());
    EXPECT_EQ(trends.disk.size(), 2);
    EXPECT_EQ(trends.disk.last().timestamp, trendStoreStart.addSecs(21'600));
    // The short series do accept the sample from the clock set back, and keep points in the order
    // recorded, not sorted by time.
    EXPECT_EQ(trends.cpu.last().timestamp, trendStoreStart.addSecs(21'000));

    // 2,592,000 seconds is 30 days. A disk point exactly that old is kept; one second later it is
    // dropped and the point at 21,600 becomes the first. recording() is called on the trends value
    // directly, so the store is not involved.
    const SystemHealthTrends atEdge = trends.recording(trendStoreSample(2'592'000));
    EXPECT_EQ(atEdge.disk.first().timestamp, trendStoreStart);
    const SystemHealthTrends pastEdge = trends.recording(trendStoreSample(2'592'001));
    EXPECT_EQ(pastEdge.disk.first().timestamp, trendStoreStart.addSecs(21'600));
}

TEST(SystemHealthTrendStoreFailures, AFailedWriteKeepsThePointsAndTheNextGoodOneClearsTheFailure)
{
    auto access = std::make_shared<InMemorySystemHealthDocumentAccess>();
    SystemHealthTrendStore store(access);
    access->setFailsWrites(true);
    // The future finishes normally although the write fails.
    trendStoreAwait(store.record(trendStoreSample(0)));
    EXPECT_EQ(trendStoreAwait(store.currentPersistFailure()),
              (SystemHealthTrendPersistenceError{SystemHealthTrendPersistenceError::Operation::record,
                                                 SystemHealthTrendPersistenceError::Reason::writeFailed}));
    EXPECT_EQ(trendStoreAwait(store.current()).cpu.size(), 1);

    // JSON has no notation for NaN, so this sample fails while being encoded, before any write.
    // Writes are allowed again below, which leaves encoding as the only possible cause.
    SystemHealthSample notANumber = trendStoreSample(5);
    notANumber.cpuLoad = std::nan("");
    access->setFailsWrites(false);
    trendStoreAwait(store.record(notANumber));
    EXPECT_EQ(trendStoreAwait(store.currentPersistFailure())->reason,
              SystemHealthTrendPersistenceError::Reason::encodeFailed);

    // Starts again from an empty history, so that the next record has only finite values to
    // encode.
    trendStoreAwait(store.clear());
    trendStoreAwait(store.record(trendStoreSample(10)));
    EXPECT_FALSE(trendStoreAwait(store.currentPersistFailure()).has_value());
    // After a successful record, the saved document and the points in memory must be the same.
    EXPECT_EQ(SystemHealthTrends::fromJson(*access->document()), trendStoreAwait(store.current()));
}

TEST(SystemHealthTrendStoreFailures, AClearWhoseFolderCannotBeMadeChangesNothing)
{
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/system-health");
    SystemHealthTrendStore store(std::make_shared<FileSystemHealthDocumentAccess>(folder));
    trendStoreAwait(store.record(trendStoreSample(0)));
    const QByteArray written = trendStoreFileBytes(folder + QStringLiteral("/trends.json"));

    // A file where a parent folder must be: not even root can make the folder.
    SystemHealthTrendStore blocked(
        std::make_shared<FileSystemHealthDocumentAccess>(folder + QStringLiteral("/trends.json/inner")));
    // This write cannot succeed either, but it leaves one point in memory that the refused clear
    // must not remove.
    trendStoreAwait(blocked.record(trendStoreSample(0)));
    const auto cleared = trendStoreAwait(blocked.clear());
    // Reading error() from an expected that holds a value is undefined, so the test has to stop
    // here if the clear succeeded.
    ASSERT_FALSE(cleared.has_value());
    EXPECT_EQ(cleared.error(),
              (SystemHealthTrendPersistenceError{SystemHealthTrendPersistenceError::Operation::clear,
                                                 SystemHealthTrendPersistenceError::Reason::writeFailed}));
    EXPECT_EQ(trendStoreAwait(blocked.current()).cpu.size(), 1);
    EXPECT_EQ(trendStoreFileBytes(folder + QStringLiteral("/trends.json")), written);
}

// The entries of a folder whose names begin with "trends.json.unreadable-".
QStringList trendStoreSetAsideNames(const QString &folder)
{
    // QDir::System is needed because what was moved aside may not be a regular file or folder;
    // without it Qt leaves out pipes, sockets and broken links.
    return QDir(folder).entryList({QStringLiteral("trends.json.unreadable-*")},
                                  QDir::AllEntries | QDir::System);
}

TEST(SystemHealthTrendStoreFile, ADocumentThatCannotBeDecodedIsSetAsideAndTheNextSampleBeginsANewOne)
{
    const double seconds = StoredDate::toReferenceSeconds(trendStoreStart);
    const QByteArray point = R"({"timestamp":)" + QByteArray::number(seconds, 'f', 0) + R"(,"value":1})";
    // The rows are refused for different reasons: cut-off JSON, a point lacking its value, a
    // missing series and a repeated key. In the last row a parser that silently kept one of the
    // two cpu arrays would accept the document and lose data.
    const struct
    {
        const char *name;
        QByteArray contents;
    } rows[]{
        {"not JSON", "{\"formatVersion\":1,\"cpu\":["},
        {"a point without value",
         R"({"formatVersion":1,"cpu":[{"timestamp":1}],"memoryPressure":[],"network":[],"disk":[]})"},
        {"no disk", R"({"formatVersion":1,"cpu":[],"memoryPressure":[],"network":[]})"},
        {"a series twice", R"({"formatVersion":1,"cpu":[)" + point +
                               R"(],"cpu":[],"memoryPressure":[],"network":[],"disk":[]})"},
    };
    for (const auto &row : rows) {
        QTemporaryDir root;
        const QString file = root.path() + QStringLiteral("/trends.json");
        QFile stored(file);
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(row.contents);
        // Closing flushes the buffered bytes, so the store finds the whole document.
        stored.close();

        SystemHealthTrendStore store(std::make_shared<FileSystemHealthDocumentAccess>(root.path()));
        // A refused document shows as empty trends, not as an error.
        EXPECT_EQ(trendStoreAwait(store.current()), SystemHealthTrends::empty()) << row.name;
        trendStoreAwait(store.record(trendStoreSample(0)));
        EXPECT_FALSE(trendStoreAwait(store.currentPersistFailure()).has_value()) << row.name;
        const QStringList aside = trendStoreSetAsideNames(root.path());
        // The next line indexes the list, so a wrong count must end the test here.
        ASSERT_EQ(aside.size(), 1) << row.name;
        // The set-aside copy keeps the original bytes, so nothing the user had is lost.
        EXPECT_EQ(trendStoreFileBytes(root.path() + u'/' + aside[0]), row.contents) << row.name;
        const std::optional<SystemHealthTrends> saved =
            SystemHealthTrends::fromJson(trendStoreFileBytes(file));
        ASSERT_TRUE(saved.has_value()) << row.name;
        EXPECT_EQ(saved->cpu.size(), 1) << row.name;
        EXPECT_EQ(saved->formatVersion, 1) << row.name;

        // Set aside once: the next store reads the new document and moves nothing.
        SystemHealthTrendStore next(std::make_shared<FileSystemHealthDocumentAccess>(root.path()));
        EXPECT_EQ(trendStoreAwait(next.current()).cpu.size(), 1) << row.name;
        EXPECT_EQ(trendStoreSetAsideNames(root.path()).size(), 1) << row.name;
    }
}

// The version is not looked at when reading: a document of version 7 with valid series is shown as
// it is, and the next sample writes it back as version 1 with one more point.
TEST(SystemHealthTrendStoreFile, ADocumentOfAnotherVersionIsReadAndRewrittenInTheCurrentOne)
{
    const double seconds = StoredDate::toReferenceSeconds(trendStoreStart);
    const QByteArray point = R"({"timestamp":)" + QByteArray::number(seconds, 'f', 0) + R"(,"value":0.5})";
    QTemporaryDir root;
    const QString file = root.path() + QStringLiteral("/trends.json");
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(R"({"formatVersion":7,"cpu":[)" + point +
                 R"(],"memoryPressure":[],"network":[],"disk":[],"future":{}})");
    stored.close();

    SystemHealthTrendStore store(std::make_shared<FileSystemHealthDocumentAccess>(root.path()));
    const SystemHealthTrends shown = trendStoreAwait(store.current());
    EXPECT_EQ(shown.formatVersion, 7);
    ASSERT_EQ(shown.cpu.size(), 1);
    EXPECT_EQ(shown.cpu[0].value, 0.5);

    trendStoreAwait(store.record(trendStoreSample(5)));
    const std::optional<SystemHealthTrends> saved = SystemHealthTrends::fromJson(trendStoreFileBytes(file));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->formatVersion, 1);
    // The old point stays in front: 0.5 from the document, then 0.25 from the new sample.
    ASSERT_EQ(saved->cpu.size(), 2);
    EXPECT_EQ(saved->cpu[0].value, 0.5);
    EXPECT_EQ(saved->cpu[1].value, 0.25);
    // Another version alone is no reason to move a document aside.
    EXPECT_TRUE(trendStoreSetAsideNames(root.path()).isEmpty());
}

// What stands at the document's place and is no document is moved aside whole and promptly; the
// next sample writes a regular file of one point; nothing outside is written.
TEST(SystemHealthTrendStoreFile, HazardsAtTheDocumentsPlaceAreSetAsideWithoutHanging)
{
    for (const StoredFileHazards::Row &row : StoredFileHazards::documentHazards()) {
        QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/system-health");
        const QString file = folder + QStringLiteral("/trends.json");
        // Declared after the temporary directory and therefore destroyed before that directory is
        // removed.
        const StoredFileHazards::Placed placed(row, file);
        QElapsedTimer timer;
        timer.start();
        SystemHealthTrendStore store(std::make_shared<FileSystemHealthDocumentAccess>(folder));
        // Not passed to trendStoreAwait, which would wait up to 30 seconds; the helper below gets
        // the file's path as well as the condition.
        QFuture<void> recorded = store.record(trendStoreSample(0));
        ASSERT_TRUE(StoredFileHazards::finishesWithoutHanging([&] { return recorded.isFinished(); }, file))
            << row.name;
        EXPECT_LT(timer.elapsed(), 2000) << row.name;
        EXPECT_FALSE(trendStoreAwait(store.currentPersistFailure()).has_value()) << row.name;

        const QStringList aside = trendStoreSetAsideNames(folder);
        ASSERT_EQ(aside.size(), 1) << row.name;
        placed.expectMovedTo(folder + u'/' + aside[0]);
        placed.expectOutsideUntouched();
        struct stat status;
        // lstat does not follow links. With stat, a link left at this place would pass as the
        // regular file it points to.
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &status), 0) << row.name;
        EXPECT_TRUE(S_ISREG(status.st_mode)) << row.name;
        const std::optional<SystemHealthTrends> saved =
            SystemHealthTrends::fromJson(trendStoreFileBytes(file));
        ASSERT_TRUE(saved.has_value()) << row.name;
        EXPECT_EQ(saved->cpu.size(), 1) << row.name;
    }
}

// A document that can be neither used nor moved aside stays byte for byte: samples are kept in
// memory and reported unsaved until the user clears the trends.
TEST(SystemHealthTrendStoreFailures, ADocumentThatCannotBeSetAsideStaysUntilTheUserClears)
{
    const QByteArray contents("{\"formatVersion\":1,\"cpu\":[");
    auto access = std::make_shared<InMemorySystemHealthDocumentAccess>(contents);
    access->setFailsSetAside(true);
    SystemHealthTrendStore store(access);
    // The document is refused and cannot be moved, so the three samples live only in memory.
    trendStoreRecordAll(store, {0, 5, 10});
    EXPECT_EQ(trendStoreAwait(store.current()).cpu.size(), 3);
    EXPECT_TRUE(trendStoreAwait(store.currentPersistFailure()).has_value());
    EXPECT_EQ(access->document(), contents);
    // Not a single write was made, since writing would have destroyed the document that could not
    // be moved.
    EXPECT_EQ(access->writeCount(), 0);

    // Clearing is the one call here that may discard the old document. It also drops the three
    // points in memory, which is why the document saved next holds one point and not four.
    ASSERT_TRUE(trendStoreAwait(store.clear()).has_value());
    trendStoreAwait(store.record(trendStoreSample(15)));
    EXPECT_FALSE(trendStoreAwait(store.currentPersistFailure()).has_value());
    const std::optional<SystemHealthTrends> saved = SystemHealthTrends::fromJson(*access->document());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->cpu.size(), 1);
}

TEST(SystemHealthTrendStoreFailures, AnUnreadableFileIsAFailureNotAMissingDocument)
{
    QTemporaryDir root;
    const QString file = root.path() + QStringLiteral("/trends.json");
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(R"({"formatVersion":1,"cpu":[],"memoryPressure":[],"network":[],"disk":[]})");
    stored.close();
    // The file is readable by its owner alone, while the folder can be entered by others.
    // QTemporaryDir creates its folder for the owner only; left so, the lookup itself would be
    // denied, and the missing document would give EACCES as well.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);

    FileSystemHealthDocumentAccess access(root.path());
    // The outcome has two layers: the error is an errno value for a failed read, while a success
    // holding nullopt means there is no document.
    std::expected<std::optional<QByteArray>, int> unreadable;
    std::expected<std::optional<QByteArray>, int> missing;
    FileSystemHealthDocumentAccess elsewhere(root.path() + QStringLiteral("/absent"));
    // Root is not held back by file modes, so a read made as root would succeed and prove nothing
    // about a denied one.
    UnprivilegedCall::run([&] {
        unreadable = access.read();
        missing = elsewhere.read();
    });
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_EQ(unreadable.error(), EACCES);
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->has_value());

    // A document that cannot be read is set aside like one that cannot be decoded, never taken
    // for a missing one.
    auto failing = std::make_shared<InMemorySystemHealthDocumentAccess>(QByteArray("{}"));
    failing->setReadError(EACCES);
    SystemHealthTrendStore store(failing);
    trendStoreAwait(store.record(trendStoreSample(0)));
    EXPECT_FALSE(trendStoreAwait(store.currentPersistFailure()).has_value());
    EXPECT_EQ(failing->setAsideDocument(), QByteArray("{}"));
    // The single write is the new document with the recorded sample, made after the old one was
    // set aside.
    EXPECT_EQ(failing->writeCount(), 1);
}

TEST(SystemHealthTrendStoreFile, TheDefaultFolderIsSystemHealthInTheApplicationsDataFolder)
{
    // Only the end of the path is compared, because the part before it depends on the platform and
    // the user.
    EXPECT_TRUE(FileSystemHealthDocumentAccess().locationDescription().endsWith(
        QStringLiteral("/Mirelune/system-health")));
    EXPECT_EQ(InMemorySystemHealthDocumentAccess().locationDescription(),
              QStringLiteral("memory://system-health/trends.json"));
}

} // namespace
