/*
 * Exercises the change history store against real files in a temporary folder, with a fixed clock
 * and a file access layer that can stall or fail history writes. A test seeds the salt and history
 * files, builds a store, feeds it scan outcomes and compares what the store holds in memory with
 * the bytes on disk. The store judges its files while it is built, so they must be in place before
 * makeStore is called. Recordings finish later on another thread, so tests wait in the event loop
 * for a snapshot or a failure stamp before they check results.
 */
#include "SpaceChangeHistoryStore.h"
#include "SpaceChangeFingerprint.h"
#include "SpaceChangeHistoryDocument.h"
#include "SpaceChangeTestSupport.h"

#include "FileContents.h"
#include "FixedClock.h"
#include "StoredFileHazards.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace SpaceChangeTestSupport;
using Condition = SpaceChangeStoreCondition;

// The local file system with switches: a write of the history file can be made to fail or to wait
// at a gate until the test opens it, and every history write is counted.
class SwitchableFileAccess final : public SpaceChangeFileAccessing
{
public:
    std::expected<void, SystemError> createDirectoryIfNeeded(const QString &path) const override
    {
        return m_local.createDirectoryIfNeeded(path);
    }
    bool fileExists(const QString &path) const override { return m_local.fileExists(path); }
    std::expected<QByteArray, SystemError> readData(const QString &path) const override
    {
        return m_local.readData(path);
    }
    // The store calls this from its own writing thread, which is why a test can block or go on
    // while a write stands at the gate. Other files, such as the salt, do not match the suffix and
    // go straight to the disk.
    std::expected<void, SystemError> writeAtomically(const QByteArray &data,
                                                     const QString &path) const override
    {
        if (path.endsWith(u"space-change-history.json")) {
            // Counted before the gate and before the failure switch, so the number means attempts:
            // one good write and one failed write make 2.
            ++historyWrites;
            std::unique_lock lock(m_mutex);
            ++m_waiting;
            // Wakes waitUntilAWriteWaits. Both directions share this condition variable, so every
            // wait has its own predicate and every signal goes to all waiters.
            m_changed.notify_all();
            // The wait gives up the mutex, so openGate can take it. With the gate open the
            // predicate already holds and the write passes at once.
            m_changed.wait(lock, [this] { return m_open; });
            --m_waiting;
            // Read after the gate, so the outcome can still be chosen while the write waits. The
            // file is not touched on this path, and the previous history stays on the disk.
            if (failHistoryWrites)
                return std::unexpected(SystemError::fromErrno(ENOSPC));
        }
        return m_local.writeAtomically(data, path);
    }

    // Call this before the recording that is to be held. It needs no signal, since closing the
    // gate cannot make either predicate true.
    void closeGate()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void openGate()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Blocks without a time limit and needs a closed gate. With the gate open, a write raises and
    // lowers m_waiting under one hold of the mutex, so this thread would never see it above zero.
    void waitUntilAWriteWaits()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting > 0; });
    }

    // Atomic because the writing thread changes it while the test thread reads it, and mutable
    // because the interface's write method is const.
    mutable std::atomic<int> historyWrites = 0;
    std::atomic<bool> failHistoryWrites = false;

private:
    LocalSpaceChangeFileAccess m_local;
    // Guards m_waiting and m_open. The real write happens after the lock is released, so a slow
    // disk does not hold up the gate.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable int m_waiting = 0;
    bool m_open = true;
};

// Hands out a salt chosen by the test and counts the requests, so a test can tell a reused salt
// from a newly drawn one.
class FixedSaltSource final : public SpaceChangeRandomSource
{
public:
    // Two hex digits stand for one byte, so a request for 32 bytes returns 64 characters. An unset
    // salt plays the part of a random source that fails.
    std::optional<QString> randomSaltHex(int byteCount) const override
    {
        ++calls;
        return salt ? std::optional<QString>(salt->left(byteCount * 2)) : std::nullopt;
    }
    std::optional<QString> salt = QString(64, u'5');
    mutable int calls = 0;
};

QByteArray fileBytes(const QString &path)
{
    return readFileBytes(path);
}

// A fatal assertion needs a function that returns void. It marks the test as failed but leaves
// only this helper, so the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(writeFileBytes(path, bytes));
}

// Each test gets its own fixture and therefore its own folder, so no files or write counts carry
// over from one test to the next.
class SpaceChangeHistoryStoreTest : public ::testing::Test
{
protected:
    // Every store made here shares the same paths and the same file access. A second call
    // therefore acts like a restart over the files the first store left, while the write count
    // runs on.
    std::unique_ptr<SpaceChangeHistoryStore>
    makeStore(std::shared_ptr<const SpaceChangeRandomSource> random = nullptr)
    {
        return std::make_unique<SpaceChangeHistoryStore>(
            access, random ? random : std::make_shared<SystemSpaceChangeRandomSource>(), paths,
            clock.clock());
    }
    // Reads the disk and not the store, so it can confirm what was really written. Bytes that
    // cannot be decoded also give an empty list.
    QList<SpaceChangeSnapshot> storedSnapshots() const
    {
        return SpaceChangeHistoryDocument::decoded(fileBytes(paths.historyFilePath))
            .value_or(QList<SpaceChangeSnapshot>{});
    }
    // Writes the JSON without passing it through the document encoder, so that damaged documents
    // can be stored too.
    void storeDocument(const nlohmann::json &document)
    {
        writeFile(paths.historyFilePath, QByteArray::fromStdString(document.dump()));
    }
    // Goes through the real encoder and parses the result, so a test can start from a valid
    // document and spoil a single detail.
    nlohmann::json validDocument(const QList<SpaceChangeSnapshot> &snapshots) const
    {
        return nlohmann::json::parse(SpaceChangeHistoryDocument::encoded(snapshots).value().toStdString());
    }

    QTemporaryDir temporary;
    // Built from the temporary folder's path, so it must be declared after that member: members
    // are initialised in the order of their declaration.
    SpaceChangeStoragePaths paths = SpaceChangeStoragePaths::in(temporary.path() + u"/Mirelune");
    std::shared_ptr<SwitchableFileAccess> access = std::make_shared<SwitchableFileAccess>();
    FixedClock clock{finishedAt(3600)};
    // Sixteen digits repeated four times give the 64 lower-case hex digits that the store accepts.
    const QString validSalt = QStringLiteral("0123456789abcdef").repeated(4);
};

TEST_F(SpaceChangeHistoryStoreTest, FirstRecordMakesFolderSaltAndOneAnonymousSnapshot)
{
    auto store = makeStore();
    EXPECT_EQ(store->condition(), Condition::ready);
    EXPECT_TRUE(store->snapshots().isEmpty());
    // A new store is ready without a salt; the salt is made with the first recording and not at
    // start.
    EXPECT_FALSE(store->saltHex());

    const SpaceAnalysisSharedOutcome scan = outcome();
    store->handleScanCompleted(*scan, nullptr, true);
    // The wait keeps the event loop running, which lets the finished recording be published, and
    // gives up after Qt's default of five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 1; }));

    const QByteArray salt = fileBytes(paths.saltFilePath);
    // The file holds 64 lower-case hex digits and a newline, while saltHex returns the digits
    // alone.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{64}\\n$")).match(QString::fromLatin1(salt)).hasMatch())
        << salt.constData();
    EXPECT_EQ(store->saltHex(), QString::fromLatin1(salt.trimmed()));
    const QList<SpaceChangeSnapshot> stored = storedSnapshots();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored, store->snapshots());
    // Recomputed from the salt on the disk, so a store that used one salt and saved another would
    // fail here.
    EXPECT_EQ(stored.first().scopeFingerprint,
              SpaceChangeFingerprint::compute({QStringLiteral("/data/projects")},
                                              QString::fromLatin1(salt.trimmed())));
    EXPECT_EQ(stored.first().totalBytes, 8192 + 4096);
    // The raw bytes are searched, so a path fragment would be found in any field, known to the
    // decoder or not.
    const QByteArray history = fileBytes(paths.historyFilePath);
    for (const char *secret : {"/data", "projects", "plan.txt", "notes", "blob"})
        EXPECT_FALSE(history.contains(secret)) << secret;
}

TEST_F(SpaceChangeHistoryStoreTest, SaltFileIsReadStrictlyButTrimmed)
{
    struct Case
    {
        const char *name;
        QByteArray salt;
        bool accepted;
    };
    const QByteArray valid = validSalt.toLatin1();
    // White space around the digits is dropped, but the digits themselves are never repaired:
    // upper case is refused, not lowered. The last row has 62 digits and two stray bytes, so its
    // length of 64 is right and only its content can give it away.
    const Case cases[]{
        {"plain", valid + '\n', true},
        {"white space around", "  \n" + valid + " \r\n\n", true},
        {"upper case", valid.toUpper() + '\n', false},
        {"63 digits", valid.left(63) + '\n', false},
        {"not UTF-8", valid.left(62) + "\xff\xfe", false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(paths.saltFilePath, row.salt);
        // The history must hold a snapshot here. With an empty history a bad salt would still
        // leave the store ready, and the refused rows would prove nothing.
        storeDocument(validDocument({snapshot(100)}));
        auto store = makeStore();
        EXPECT_EQ(store->condition(), row.accepted ? Condition::ready : Condition::saltMissing);
        EXPECT_EQ(store->saltHex(), row.accepted ? std::optional<QString>(validSalt) : std::nullopt);
        EXPECT_EQ(store->snapshots().size(), row.accepted ? 1 : 0);
    }
}

// Each row makes one change to a valid document of two records, so a wrong condition points to a
// single rule of the decoder.
TEST_F(SpaceChangeHistoryStoreTest, DamagedHistoryFreezesRecordingAndStaysUntouched)
{
    using Json = nlohmann::json;
    struct Case
    {
        const char *name;
        std::function<void(Json &)> change;
        Condition expected;
    };
    // An unknown format version is told apart from damage. Times may repeat but not fall: the
    // second record at 99.5 lies before the first at 100 and is corrupt, while 100.0 is accepted.
    // A byte count must be stored as an integer, so 100.0 is refused there although its value is
    // the same.
    const Case cases[]{
        {"format version 2", [](Json &document) { document["formatVersion"] = 2; },
         Condition::migrationFailed},
        {"missing key", [](Json &document) { document["snapshots"][0].erase("datalessPlaceholderCount"); },
         Condition::corrupt},
        {"six categories", [](Json &document) { document["snapshots"][0]["categories"].erase(6); },
         Condition::corrupt},
        {"categories out of order",
         [](Json &document) {
             // All seven categories are still present after the swap, so it is their fixed order
             // alone that is tested.
             std::swap(document["snapshots"][0]["categories"][0], document["snapshots"][0]["categories"][1]);
         },
         Condition::corrupt},
        {"total off by one", [](Json &document) { document["snapshots"][0]["totalBytes"] = 101; },
         Condition::corrupt},
        {"times decreasing", [](Json &document) { document["snapshots"][1]["createdAt"] = 99.5; },
         Condition::corrupt},
        {"integer written as 100.0", [](Json &document) { document["snapshots"][0]["totalBytes"] = 100.0; },
         Condition::corrupt},
        {"string for a number", [](Json &document) { document["snapshots"][0]["createdAt"] = "100"; },
         Condition::corrupt},
        {"upper-case fingerprint",
         [](Json &document) { document["snapshots"][0]["scopeFingerprint"] = std::string(64, 'A'); },
         Condition::corrupt},
        {"equal times", [](Json &document) { document["snapshots"][1]["createdAt"] = 100.0; },
         Condition::ready},
        {"unknown key ignored", [](Json &document) { document["snapshots"][0]["extra"] = true; },
         Condition::ready},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        writeFile(paths.saltFilePath, validSalt.toLatin1() + '\n');
        Json document = validDocument({snapshot(100), snapshot(200)});
        row.change(document);
        storeDocument(document);
        // Taken from the disk so that the later comparison is byte for byte; even an equivalent
        // rewrite of the damaged file would be noticed.
        const QByteArray before = fileBytes(paths.historyFilePath);
        auto store = makeStore();
        EXPECT_EQ(store->condition(), row.expected);
        // Accepted rows stop here, because a recording would rightly change their file and raise
        // the write count that the other rows expect to be zero.
        if (row.expected == Condition::ready)
            continue;
        EXPECT_TRUE(store->snapshots().isEmpty());
        EXPECT_FALSE(store->saltHex());
        store->handleScanCompleted(*outcome(), nullptr, true);
        // The store is destroyed before the file is compared, so anything it might write up to its
        // end would show.
        store.reset();
        EXPECT_EQ(fileBytes(paths.historyFilePath), before);
        EXPECT_EQ(access->historyWrites.load(), 0);
    }
}

// Stored fingerprints depend on the salt they were made with, and a new salt could not match them.
// An empty history has nothing to match, so a new salt may still be made.
TEST_F(SpaceChangeHistoryStoreTest, SnapshotsWithoutSaltAreSaltMissingButAnEmptyHistoryIsReady)
{
    storeDocument(validDocument({snapshot(100)}));
    EXPECT_EQ(makeStore()->condition(), Condition::saltMissing);
    storeDocument(validDocument({}));
    auto store = makeStore();
    EXPECT_EQ(store->condition(), Condition::ready);
    EXPECT_FALSE(store->saltHex());
}

// Whatever stands at the salt's place and is no salt file (a pipe, a link, a sparse giant, a text
// that is no salt) is a bad salt: with a history, recording stays frozen as saltMissing, promptly,
// and both files and anything a link points to stay as they were.
TEST_F(SpaceChangeHistoryStoreTest, AHazardAtTheSaltsPlaceIsABadSaltAndNothingIsWritten)
{
    for (const StoredFileHazards::Row &row : StoredFileHazards::documentHazards()) {
        SCOPED_TRACE(row.name);
        storeDocument(validDocument({snapshot(100)}));
        const QByteArray history = fileBytes(paths.historyFilePath);
        const StoredFileHazards::Placed placed(row, paths.saltFilePath);
        QElapsedTimer timer;
        timer.start();
        auto store = makeStore();
        // Opening a pipe for reading can block until a writer appears. The limit turns a slow or
        // stuck start into a failure once the constructor returns.
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_EQ(store->condition(), Condition::saltMissing);
        store->handleScanCompleted(*outcome(), nullptr, true);
        // Lets any result already posted to this thread arrive before the write count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(access->historyWrites, 0);
        placed.expectUntouched();
        placed.expectOutsideUntouched();
        EXPECT_EQ(fileBytes(paths.historyFilePath), history);
    }
}

// Without a history a bad salt is replaced at the first recording, as an invalid text is; a link
// there is replaced by a regular file and what it points to is never written; a folder there is
// never replaced, and the recording fails.
TEST_F(SpaceChangeHistoryStoreTest, ANewSaltReplacesALinkItselfAndNeverAFolder)
{
    const StoredFileHazards::Placed link(
        {"link to an outside file", {}, StoredFileHazards::Kind::outsideLink, {}}, paths.saltFilePath);
    auto store = makeStore();
    EXPECT_EQ(store->condition(), Condition::ready);
    store->handleScanCompleted(*outcome(), nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 1; }));
    link.expectOutsideUntouched();
    QFileInfo salt(paths.saltFilePath);
    EXPECT_FALSE(salt.isSymLink());
    // This check follows links and would also hold for a link to a regular file, so the one before
    // it is what shows that the link is gone.
    EXPECT_TRUE(salt.isFile());
    EXPECT_EQ(fileBytes(paths.saltFilePath), store->saltHex()->toLatin1() + '\n');

    QTemporaryDir other;
    const SpaceChangeStoragePaths elsewhere = SpaceChangeStoragePaths::in(other.path() + u"/Mirelune");
    // Makes a folder at the salt file's own path. Its parent, where the history belongs, exists as
    // well, so a missing folder cannot be the reason for the failure.
    ASSERT_TRUE(QDir().mkpath(elsewhere.saltFilePath));
    SpaceChangeHistoryStore folderStore(access, std::make_shared<SystemSpaceChangeRandomSource>(), elsewhere,
                                        clock.clock());
    folderStore.handleScanCompleted(*outcome(), nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return folderStore.lastFailedStamp().has_value(); }));
    EXPECT_TRUE(QFileInfo(elsewhere.saltFilePath).isDir());
    // A recording that cannot save its salt must not write a history either, or the next start
    // would find snapshots without a salt.
    EXPECT_FALSE(QFileInfo::exists(elsewhere.historyFilePath));
}

// Covers a repeat of the same scan at three moments: while its recording is pending, after it was
// published and after its write failed.
TEST_F(SpaceChangeHistoryStoreTest, OneScanIsRecordedOnceAndAFailedWriteIsNotRetried)
{
    auto random = std::make_shared<FixedSaltSource>();
    auto store = makeStore(random);
    const SpaceAnalysisSharedOutcome first = outcome(0);
    store->handleScanCompleted(*first, nullptr, true);
    store->handleScanCompleted(*first, nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 1; }));
    store->handleScanCompleted(*first, nullptr, true);

    // Switched on only after the first snapshot was published, so the failure hits the second scan
    // alone.
    access->failHistoryWrites = true;
    const SpaceAnalysisSharedOutcome second = outcome(60);
    store->handleScanCompleted(*second, nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->lastFailedStamp().has_value(); }));
    EXPECT_EQ(access->historyWrites.load(), 2);
    EXPECT_EQ(store->snapshots().size(), 1);
    // Offered again while writes still fail. A retry would add an attempt and spoil the count of 3
    // below.
    store->handleScanCompleted(*second, nullptr, true);
    access->failHistoryWrites = false;

    store->handleScanCompleted(*outcome(120), nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 2; }));
    // One write for the first scan, one failed attempt for the second and one write for the third.
    // The success also clears the failure stamp, and the salt was drawn once for all of them.
    EXPECT_EQ(access->historyWrites.load(), 3);
    EXPECT_FALSE(store->lastFailedStamp());
    EXPECT_EQ(random->calls, 1);
}

TEST_F(SpaceChangeHistoryStoreTest, AFailedFirstWriteKeepsItsSaltForTheNextRecording)
{
    auto random = std::make_shared<FixedSaltSource>();
    random->salt = validSalt;
    auto store = makeStore(random);
    access->failHistoryWrites = true;
    store->handleScanCompleted(*outcome(0), nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->lastFailedStamp().has_value(); }));
    // The salt is held as pending until a recording succeeds, and saltHex stays empty until then.
    EXPECT_EQ(store->pendingSaltHex(), validSalt);
    EXPECT_FALSE(store->saltHex());

    // The source now offers a different salt, so a store that drew again would end up with 64
    // times f and not with the pending one.
    random->salt = QString(64, u'f');
    access->failHistoryWrites = false;
    store->handleScanCompleted(*outcome(60), nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 1; }));
    EXPECT_EQ(store->saltHex(), validSalt);
    EXPECT_FALSE(store->pendingSaltHex());
    EXPECT_EQ(fileBytes(paths.saltFilePath), validSalt.toLatin1() + '\n');
}

TEST_F(SpaceChangeHistoryStoreTest, NothingIsRecordedForScansThatDoNotQualify)
{
    auto store = makeStore();
    SpaceAnalysisOutcomeBuilder cancelled;
    cancelled.scope(QStringLiteral("/data")).entry(QStringLiteral("/data/a"), 4096).cancelled();
    SpaceAnalysisOutcomeBuilder inconsistent;
    // The summary is raised by one byte, so its total no longer agrees with the entries of the
    // scan.
    inconsistent.scope(QStringLiteral("/data"))
        .entry(QStringLiteral("/data/a"), 4096)
        .adjustSummary([](SpaceAnalysisScanSummary &summary) { summary.scannedTotalBytes += 1; });
    store->handleScanCompleted(*cancelled.build(), nullptr, true);
    store->handleScanCompleted(*inconsistent.build(), nullptr, true);
    // The last two calls use an ordinary outcome, so they are turned down for the other arguments:
    // a false flag in one, a diagnosis report in the other.
    store->handleScanCompleted(*outcome(), nullptr, false);
    store->handleScanCompleted(*outcome(), &SpaceAnalysisDiagnosisReport::noData(), true);
    // Destroying the store first means that a recording started by mistake has its last chance to
    // show before the checks.
    store.reset();
    EXPECT_EQ(access->historyWrites.load(), 0);
    EXPECT_FALSE(QFileInfo::exists(paths.historyFilePath));
}

TEST_F(SpaceChangeHistoryStoreTest, RetentionKeepsNinetyDaysAndThirtyRecords)
{
    const QDateTime now = finishedAt();
    const double nowSeconds = double(now.toSecsSinceEpoch());
    const auto times = [](const QList<SpaceChangeSnapshot> &list) {
        QList<double> result;
        for (const SpaceChangeSnapshot &item : list)
            result.append(item.createdAtEpochSeconds);
        return result;
    };
    // Ninety days are 90 × 86,400 = 7,776,000 seconds. A record of exactly that age stays and one
    // a second older goes. A record 50 seconds ahead of the clock is kept too.
    EXPECT_EQ(
        times(SpaceChangeHistoryStore::applyRetention(
            {snapshot(nowSeconds - 7'776'001), snapshot(nowSeconds - 7'776'000), snapshot(nowSeconds + 50)},
            now)),
        (QList<double>{nowSeconds - 7'776'000, nowSeconds + 50}));
    QList<SpaceChangeSnapshot> many;
    // The times run from 31 seconds to 1 second before now, all well inside ninety days, so only
    // the limit of thirty applies. The oldest is dropped and the first one left is 30 seconds old.
    for (int index = 0; index < 31; ++index)
        many.append(snapshot(nowSeconds - 31 + index));
    const QList<SpaceChangeSnapshot> kept = SpaceChangeHistoryStore::applyRetention(many, now);
    ASSERT_EQ(kept.size(), 30);
    EXPECT_EQ(kept.first().createdAtEpochSeconds, nowSeconds - 30);
}

TEST_F(SpaceChangeHistoryStoreTest, ThirtyStoredRecordsLoseTheOldestOnTheNextWrite)
{
    QList<SpaceChangeSnapshot> thirty;
    const double start = double(finishedAt(-100).toSecsSinceEpoch());
    for (int index = 0; index < 30; ++index)
        thirty.append(snapshot(start + index));
    writeFile(paths.saltFilePath, validSalt.toLatin1() + '\n');
    storeDocument(validDocument(thirty));
    auto store = makeStore();
    store->handleScanCompleted(*outcome(), nullptr, true);
    // The size is 30 before and after the recording, so it cannot signal the end. The write count
    // alone would be too early, as it rises before the file is written, so the newest time is
    // checked as well.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return access->historyWrites.load() == 1 &&
               store->snapshots().last().createdAtEpochSeconds > start + 29;
    }));
    EXPECT_EQ(store->snapshots().size(), 30);
    // The stored times run from start to start + 29. The new record makes 31, and the one at start
    // is dropped.
    EXPECT_EQ(store->snapshots().first().createdAtEpochSeconds, start + 1);
    EXPECT_EQ(storedSnapshots(), store->snapshots());
}

TEST_F(SpaceChangeHistoryStoreTest, ClearEmptiesTheHistoryKeepsTheSaltAndReportsFailure)
{
    writeFile(paths.saltFilePath, validSalt.toLatin1() + "\n");
    writeFile(paths.historyFilePath, "{broken");
    auto store = makeStore();
    ASSERT_EQ(store->condition(), Condition::corrupt);
    // Works on a history that cannot be read and returns its result directly, so no event loop is
    // needed before the checks.
    EXPECT_EQ(store->clear(), SpaceChangeHistoryStore::ClearResult::cleared);
    EXPECT_EQ(store->condition(), Condition::ready);
    EXPECT_EQ(fileBytes(paths.historyFilePath), QByteArray(R"({"formatVersion":1,"snapshots":[]})"));
    EXPECT_EQ(fileBytes(paths.saltFilePath), validSalt.toLatin1() + "\n");

    // A regular file where the folder should be: the folder cannot be made, even by root.
    writeFile(temporary.path() + u"/blocked", "x");
    SpaceChangeHistoryStore unreachable(access, std::make_shared<SystemSpaceChangeRandomSource>(),
                                        SpaceChangeStoragePaths::in(temporary.path() + u"/blocked/Mirelune"),
                                        clock.clock());
    EXPECT_EQ(unreachable.clear(), SpaceChangeHistoryStore::ClearResult::failed);
}

TEST_F(SpaceChangeHistoryStoreTest, ClearFailureLeavesACorruptHistoryCorrupt)
{
    // Only the making of the folder fails; a write would succeed. The unchanged file therefore
    // shows that clear stops at the failed folder and does not go on to write.
    class NoFolders final : public SpaceChangeFileAccessing
    {
    public:
        std::expected<void, SystemError> createDirectoryIfNeeded(const QString &) const override
        {
            return std::unexpected(SystemError::fromErrno(EACCES));
        }
        bool fileExists(const QString &path) const override { return local.fileExists(path); }
        std::expected<QByteArray, SystemError> readData(const QString &path) const override
        {
            return local.readData(path);
        }
        std::expected<void, SystemError> writeAtomically(const QByteArray &data,
                                                         const QString &path) const override
        {
            return local.writeAtomically(data, path);
        }
        LocalSpaceChangeFileAccess local;
    };
    // Valid JSON, but an array where the document needs an object. No salt file exists either, yet
    // the condition is corrupt and not saltMissing.
    writeFile(paths.historyFilePath, "[]");
    SpaceChangeHistoryStore store(std::make_shared<NoFolders>(),
                                  std::make_shared<SystemSpaceChangeRandomSource>(), paths, clock.clock());
    ASSERT_EQ(store.condition(), Condition::corrupt);
    EXPECT_EQ(store.clear(), SpaceChangeHistoryStore::ClearResult::failed);
    EXPECT_EQ(store.condition(), Condition::corrupt);
    EXPECT_EQ(fileBytes(paths.historyFilePath), QByteArray("[]"));
}

TEST_F(SpaceChangeHistoryStoreTest, DocumentIsCompactWithSortedKeys)
{
    // The fraction .25 has an exact binary form, so the time is written in full and reads back
    // equal.
    SpaceChangeSnapshot one = snapshot(1775030400.25, 4096, QString(64, u'c'));
    one.unreadableDirectoryCount = 2;
    one.coverageComplete = false;
    one.capacityIsUpperBound = true;
    one.datalessPlaceholderCount = 3;
    // Compared byte for byte, so white space, the order of keys or a category left out for being
    // empty would all fail. The categories also stand in the alphabetical order of their ids.
    const QByteArray expected =
        R"({"formatVersion":1,"snapshots":[{"capacityIsUpperBound":true,"capacitySemanticsVersion":"ml33-34-v1",)"
        R"("categories":[{"bytes":0,"entryCount":0,"id":"appsAndAppData"},{"bytes":0,"entryCount":0,"id":"cachesAndLogs"},)"
        R"({"bytes":0,"entryCount":0,"id":"communicationsAndContent"},{"bytes":0,"entryCount":0,"id":"devicesAndDevelopment"},)"
        R"({"bytes":0,"entryCount":0,"id":"installersAndArchives"},{"bytes":0,"entryCount":0,"id":"otherScannedContent"},)"
        R"({"bytes":4096,"entryCount":1,"id":"userFiles"}],"coverageComplete":false,"createdAt":1775030400.25,)"
        R"("datalessPlaceholderCount":3,"ruleVersion":"mlpd1-v1","scopeFingerprint":")" +
        QByteArray(64, 'c') + R"(","totalBytes":4096,"unreadableDirectoryCount":2}]})";
    EXPECT_EQ(SpaceChangeHistoryStore::encodedDocument({one}).value(), expected);
    EXPECT_EQ(SpaceChangeHistoryDocument::decoded(expected).value(), QList<SpaceChangeSnapshot>{one});
    // JSON has no number for NaN, so encoding must fail instead of producing a document that the
    // decoder would refuse.
    EXPECT_FALSE(SpaceChangeHistoryStore::encodedDocument({snapshot(std::nan(""))}));
}

// Two recordings queued while the first write is still running: both snapshots land, and both are
// fingerprinted with the one salt that reaches the disk.
TEST_F(SpaceChangeHistoryStoreTest, OverlappingRecordingsKeepBothSnapshotsAndOneSalt)
{
    auto store = makeStore();
    // Closed before the first recording, so that its write cannot finish before the second scan is
    // handed over.
    access->closeGate();
    store->handleScanCompleted(*outcome(0), nullptr, true);
    store->handleScanCompleted(*outcome(60, 12288), nullptr, true);
    access->waitUntilAWriteWaits();
    access->openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 2; }));

    const QString salt = QString::fromLatin1(fileBytes(paths.saltFilePath).trimmed());
    const QList<SpaceChangeSnapshot> stored = storedSnapshots();
    ASSERT_EQ(stored.size(), 2);
    // Both scans cover the same folder, so a second salt drawn for the overlapping recording would
    // show as a fingerprint that does not match.
    for (const SpaceChangeSnapshot &item : stored)
        EXPECT_EQ(item.scopeFingerprint,
                  SpaceChangeFingerprint::compute({QStringLiteral("/data/projects")}, salt));
    auto reopened = makeStore();
    EXPECT_EQ(reopened->condition(), Condition::ready);
    EXPECT_EQ(reopened->snapshots(), stored);
}

// A recording still being written when the user clears: it never comes back after "cleared".
TEST_F(SpaceChangeHistoryStoreTest, ARecordingQueuedBeforeClearNeverPublishesOverIt)
{
    auto store = makeStore();
    access->closeGate();
    store->handleScanCompleted(*outcome(0), nullptr, true);
    access->waitUntilAWriteWaits();
    // The gate is opened from another thread because clear runs on this one and writes the history
    // through the same gate. Opening it after the call would leave both waiting for ever.
    std::thread opener([this] { access->openGate(); });
    EXPECT_EQ(store->clear(), SpaceChangeHistoryStore::ClearResult::cleared);
    opener.join();
    // Delivers whatever the overtaken recording may have posted to this thread. Without this a
    // late snapshot could arrive after the checks and go unnoticed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(store->snapshots().isEmpty());
    EXPECT_TRUE(storedSnapshots().isEmpty());

    // Clearing must drop the earlier recording only; a scan that finishes afterwards is recorded
    // as usual.
    store->handleScanCompleted(*outcome(60), nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 1; }));
    EXPECT_EQ(storedSnapshots().size(), 1);
}

// The clock was set back between two scans: the new snapshot takes its place in time order, so the
// next start still reads the file.
TEST_F(SpaceChangeHistoryStoreTest, AScanOlderThanTheNewestRecordKeepsTheFileInTimeOrder)
{
    auto store = makeStore();
    store->handleScanCompleted(*outcome(600), nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 1; }));
    store->handleScanCompleted(*outcome(0), nullptr, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->snapshots().size() == 2; }));

    // Appending in order of arrival would put the earlier time last, and a history with falling
    // times is read as corrupt. A second store over the same files shows that this does not
    // happen.
    auto reopened = makeStore();
    EXPECT_EQ(reopened->condition(), Condition::ready);
    ASSERT_EQ(reopened->snapshots().size(), 2);
    EXPECT_LT(reopened->snapshots().first().createdAtEpochSeconds,
              reopened->snapshots().last().createdAtEpochSeconds);
}

// Without a base folder, the paths must fall back to the application's data folder. The file names
// matter beyond this test: the gate above recognises history writes by the same name, and a
// renamed file would leave an existing history unread.
TEST(SpaceChangeStoragePathsTest, DefaultFolderIsTheApplicationDataFolder)
{
    const SpaceChangeStoragePaths paths = SpaceChangeStoragePaths::in();
    const QString folder = StandardLocations::live().mireluneDataDirectory();
    EXPECT_EQ(paths.historyFilePath, folder + u"/space-change-history.json");
    EXPECT_EQ(paths.saltFilePath, folder + u"/space-change-salt.txt");
}

} // namespace
