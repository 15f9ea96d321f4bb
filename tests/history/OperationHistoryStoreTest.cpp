/*
 * Drives the history store through real files in a temporary home and compares what it returns,
 * what it keeps in memory and what is on disk. A typical test places bytes at the history or
 * older-summary path, makes a store, awaits load, append or clear, then reads the file back
 * through the fixture. Because load caches its answer and makes a first import, files and failure
 * switches have to be set before the call they should affect, and a new store stands for a restart
 * of the application. The sorting rule is also tested by itself, without files. The last two tests
 * use the live file access, as they depend on how it identifies and replaces files.
 */
#include "HistoryFixtures.h"
#include "HistoryStoreFixture.h"
#include "OperationHistoryLegacyImport.h"
#include "OperationHistoryOrder.h"
#include "StoredFileHazards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace HistoryFixtures;

namespace {

// What an older summary knows: no skipped and no not-executed count.
OperationHistoryStatusCounts legacyCounts(qint64 succeeded, qint64 failed, qint64 aborted)
{
    // The third and fifth counts stay absent instead of becoming 0, so a comparison with an
    // imported record tells "not known" from "none".
    return {succeeded, failed, std::nullopt, aborted, std::nullopt};
}

// `count` records one minute apart, the newest first, starting at `newest`.
QList<OperationHistoryRecord> minutelyRecords(int count, const QDateTime &newest)
{
    // The spacing makes the boundaries easy to compute: 50 records starting at 12:00 end at 11:11,
    // and 60 end at 11:01.
    QList<OperationHistoryRecord> records;
    for (int i = 0; i < count; ++i) {
        OperationHistoryRecord record = HistoryFixtures::record("00000000-0000-4000-8000-000000000000",
                                                                QStringLiteral("cleanup"), newest.addSecs(-60 * i));
        // The id passed to the fixture is the same for every record; a fresh one keeps them
        // distinct, so equality checks can tell which record was kept and which was dropped.
        record.id = QUuid::createUuid();
        records.append(record);
    }
    return records;
}

// Three older uninstall entries in an order that is not by date: the fixture's own from 2026, then
// January 2025, then February 2025. An import that kept the file's order would put January second,
// which the import test rules out.
QByteArray uninstallFileWithThreeEntries()
{
    UninstallHistoryEntry moved = uninstallEntry();
    // Four leftovers are expected to become 5 successes in the imported summary, one more than the
    // leftovers alone.
    moved.movedResidueCount = 4;
    UninstallHistoryEntry second = uninstallEntry();
    second.id = uuid("EEEEEEEE-0000-4000-8000-000000000003");
    second.finishedAt = utc(2025, 1, 5, 9, 0, 0);
    second.applicationMoved = false;
    second.cancelled = false;
    // Copied after the flags of the second entry were changed, so both 2025 entries have neither a
    // moved application nor a cancellation and differ just in id and date.
    UninstallHistoryEntry third = second;
    third.id = uuid("EEEEEEEE-0000-4000-8000-000000000004");
    third.finishedAt = utc(2025, 2, 5, 9, 0, 0);
    return QByteArray::fromStdString(UninstallHistoryEntry::listToJson({moved, second, third}).dump(2));
}

} // namespace

// With no history and no older files, a load succeeds with an empty history and still writes the
// document. Its migration marker is what later keeps older files from being imported.
TEST_F(HistoryStoreFixture, FirstStartWritesAnEmptyDocument)
{
    const auto store = makeStore();
    const auto loaded = awaited(store->load());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->records.isEmpty());
    EXPECT_TRUE(loaded->notices.isEmpty());
    EXPECT_EQ(paths.historyFilePath, home.locations().mireluneDataDirectory() + u"/operation-history.json");

    // Both sides are parsed before comparing, so key order and white space don't matter, while a
    // missing or additional key still fails the test.
    const auto json = nlohmann::json::parse(read(paths.historyFilePath).toStdString());
    EXPECT_EQ(json, nlohmann::json::parse(
                        R"({"entries": [], "legacyMigrationVersion": 1, "migrationNotes": [], "schemaVersion": 1})"));

    // Later loads answer from memory.
    const int writes = files->writeCount;
    // With the file gone, a store that went back to the disk would see a first start and write a
    // new document. The unchanged write count shows that this did not happen.
    QFile::remove(paths.historyFilePath);
    EXPECT_EQ(awaited(store->load()), loaded);
    EXPECT_EQ(files->writeCount, writes);
}

// One older file is cut off in the middle of its JSON and the other is intact. The damage costs a
// notice but must neither fail the load nor keep the intact file's three entries out.
TEST_F(HistoryStoreFixture, ImportsTheOlderFilesOnceWithTheirNotices)
{
    write(paths.legacyCleanupFilePath, "[{\"id\": ");
    const QByteArray uninstallBytes = uninstallFileWithThreeEntries();
    write(paths.legacyUninstallFilePath, uninstallBytes);

    const auto loaded = awaited(makeStore()->load());
    ASSERT_TRUE(loaded);
    // Notices come in a fixed order, cleanup before uninstall, whether the file was imported or
    // refused.
    ASSERT_EQ(loaded->notices.size(), 2);
    EXPECT_TRUE(loaded->notices[0].startsWith(QStringLiteral("旧版清理记录损坏或无法解码：")))
        << loaded->notices[0].toStdString();
    EXPECT_EQ(loaded->notices[1], QStringLiteral("已迁移 3 条旧版卸载摘要；逐项详情不可用。"));
    ASSERT_EQ(loaded->records.size(), 3);
    // Newest first: the February entry stands at index 1 although the file lists January before
    // it.
    EXPECT_EQ(loaded->records[0].completedAt, utc(2026, 3, 2, 10, 15, 4));
    EXPECT_EQ(loaded->records[1].completedAt, utc(2025, 2, 5, 9, 0, 0));

    const OperationHistoryRecord &imported = loaded->records[0];
    EXPECT_EQ(imported.id, uninstallEntry().id);
    EXPECT_EQ(imported.domain, QStringLiteral("uninstall"));
    EXPECT_EQ(imported.summary.title, QStringLiteral("Editor"));
    EXPECT_EQ(imported.summary.statusCounts,
              legacyCounts(5, 0, 1));
    EXPECT_EQ(imported.summary.actualSucceededBytes, 52428800);
    EXPECT_TRUE(imported.summary.wasUserAborted);
    EXPECT_EQ(imported.detailAvailability, OperationHistoryDetailAvailability::legacySummaryOnly);
    EXPECT_EQ(imported.detailMessage,
              QStringLiteral("旧版摘要，详情不可用。旧存储没有逐项计划或执行结果，因此没有补造路径、状态或收据。"));
    // One check for all four: if any of the ids, the plan or the receipt were present, the
    // condition would be true. An imported summary must not pretend to have details.
    EXPECT_FALSE(imported.planID || imported.receiptID || imported.plan || imported.receipt);

    // The older files are only read; a store started later finds the document and imports nothing.
    EXPECT_EQ(read(paths.legacyUninstallFilePath), uninstallBytes);
    // The damaged cleanup file is replaced by one that would now import well. A second import
    // would add a fourth record and change the first notice, so equality with the earlier result
    // proves that none took place.
    write(paths.legacyCleanupFilePath, QByteArray::fromStdString(CleanupHistoryEntry::listToJson({cleanupEntry()}).dump()));
    EXPECT_EQ(awaited(makeStore()->load()), loaded);
}

// Pins the notice for each state of an older file. A file that is absent yields no notice, while a
// file holding an empty list yields one that counts 0 entries.
TEST_F(HistoryStoreFixture, ImportNoticesPerFile)
{
    const struct
    {
        const char *name;
        // No value means that the file is not created at all, which is a different case from a
        // file containing an empty list.
        std::optional<QByteArray> cleanupFile;
        std::optional<QByteArray> uninstallFile;
        QStringList notices;
        qsizetype records;
    } cases[] = {
        {"empty cleanup list", QByteArray("[]"), std::nullopt,
         {QStringLiteral("已迁移 0 条旧版清理摘要；逐项详情不可用。")}, 0},
        {"one cleanup entry and an empty uninstall list",
         QByteArray::fromStdString(CleanupHistoryEntry::listToJson({cleanupEntry()}).dump()), QByteArray("[]"),
         {QStringLiteral("已迁移 1 条旧版清理摘要；逐项详情不可用。"),
          QStringLiteral("已迁移 0 条旧版卸载摘要；逐项详情不可用。")},
         1},
        {"an entry with a fractional date", std::nullopt,
         QByteArray(R"([{"applicationMoved": true, "applicationName": "A", "bundleIdentifier": "", "cancelled": false,
                         "failedCount": 0, "finishedAt": "2024-05-01T08:30:00.5Z", "id": "EEEEEEEE-0000-4000-8000-000000000002",
                         "movedBytes": 1, "movedResidueCount": 0}])"),
         {QStringLiteral("旧版卸载记录损坏或无法解码：“[0].finishedAt”的值“2024-05-01T08:30:00.5Z”无法识别")}, 0},
    };
    for (const auto &testCase : cases) {
        // Each case has to be a first start. A history document left by the case before would
        // carry the migration marker, and the older files would not be looked at.
        QFile::remove(paths.historyFilePath);
        QFile::remove(paths.legacyCleanupFilePath);
        QFile::remove(paths.legacyUninstallFilePath);
        if (testCase.cleanupFile)
            write(paths.legacyCleanupFilePath, *testCase.cleanupFile);
        if (testCase.uninstallFile)
            write(paths.legacyUninstallFilePath, *testCase.uninstallFile);
        const auto loaded = awaited(makeStore()->load());
        ASSERT_TRUE(loaded) << testCase.name;
        EXPECT_EQ(loaded->notices, testCase.notices) << testCase.name;
        EXPECT_EQ(loaded->records.size(), testCase.records) << testCase.name;
    }
    // Converts one entry directly, without a store or a file, to check the fixed title and the
    // counts that a cleanup summary receives.
    const OperationHistoryRecord cleanup = OperationHistoryLegacyImport::recordOf(cleanupEntry());
    EXPECT_EQ(cleanup.summary.title, QStringLiteral("旧版磁盘清理"));
    EXPECT_EQ(cleanup.summary.statusCounts, legacyCounts(1, 0, 0));
}

// Starts from a full history of 50, so each append makes 51 and one record has to go. The one
// dropped is the oldest by completion date, not the one that was stored first or added last.
TEST_F(HistoryStoreFixture, KeepsTheFiftyNewestRecords)
{
    OperationHistoryEnvelope full;
    full.migrationNotes = {QStringLiteral("已迁移 0 条旧版清理摘要；逐项详情不可用。")};
    full.entries = minutelyRecords(50, utc(2026, 1, 1, 12, 0, 0));
    writeEnvelope(full);
    const auto store = makeStore();

    OperationHistoryRecord newest = record("00000000-0000-4000-8000-0000000000AA", QStringLiteral("uninstall"),
                                           utc(2026, 1, 2, 0, 0, 0));
    ASSERT_TRUE(awaited(store->append(newest)));
    OperationHistoryEnvelope stored = storedEnvelope();
    ASSERT_EQ(stored.entries.size(), 50);
    EXPECT_EQ(stored.entries.first(), newest);
    // The new record takes index 0 and shifts the others by one, so former index 48 is now at 49,
    // the last place, and former index 49 has fallen out.
    EXPECT_EQ(stored.entries.last(), full.entries[48]);
    EXPECT_EQ(stored.migrationNotes, full.migrationNotes);

    OperationHistoryRecord ancient = record("00000000-0000-4000-8000-0000000000BB", QStringLiteral("cleanup"),
                                            utc(2020, 1, 1, 0, 0, 0));
    // The append reports success even though the record, older than the 50 already kept, does not
    // survive the limit.
    ASSERT_TRUE(awaited(store->append(ancient)));
    stored = storedEnvelope();
    EXPECT_EQ(stored.entries.size(), 50);
    EXPECT_FALSE(stored.entries.contains(ancient));
}

// A file longer than the limit is shortened in memory at load, but the file itself keeps all 60
// records until an append has a reason to rewrite it.
TEST_F(HistoryStoreFixture, ReadsTheNewestFiftyOfALongerFileAndRewritesItOnlyWhenChanged)
{
    OperationHistoryEnvelope written;
    written.entries = minutelyRecords(60, utc(2026, 1, 1, 12, 0, 0));
    // Stored oldest first, so taking the first 50 records of the file without sorting would keep
    // the wrong ones and fail the date checks below.
    std::reverse(written.entries.begin(), written.entries.end());
    writeEnvelope(written);
    const auto store = makeStore();

    const auto loaded = awaited(store->load());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->records.size(), 50);
    EXPECT_EQ(loaded->records.first().completedAt, utc(2026, 1, 1, 12, 0, 0));
    // The fiftieth record lies 49 minutes before the newest: 12:00 less 49 minutes is 11:11.
    EXPECT_EQ(loaded->records.last().completedAt, utc(2026, 1, 1, 11, 11, 0));
    EXPECT_EQ(storedEnvelope().entries.size(), 60);

    ASSERT_TRUE(awaited(store->append(record("00000000-0000-4000-8000-0000000000CC", QStringLiteral("cleanup"),
                                             utc(2026, 1, 1, 13, 0, 0)))));
    EXPECT_EQ(storedEnvelope().entries.size(), 50);
}

// Each record is built so that a wrong comparison order would move it. Completion date decides
// first, newest first, then the domain, then the plan and receipt ids, and the record's own id
// after those.
TEST(OperationHistoryOrder, BreaksTiesByDomainThenIdentifiers)
{
    const QDateTime same = utc(2026, 2, 2, 2, 2, 2, 200);
    const auto recorded = record("00000000-0000-4000-8000-000000000001", QStringLiteral("cleanup"), same,
                                 "00000000-0000-4000-8000-0000000000F1", "00000000-0000-4000-8000-0000000000E1");
    // Has no plan or receipt id and the higher record id. It is expected before the recorded one,
    // so absent ids sort ahead of present ones and are compared before the record id.
    const auto imported = record("FFFFFFFF-0000-4000-8000-000000000001", QStringLiteral("cleanup"), same);
    // Has the lowest id but the later domain in alphabetical order, so it ends up fifth and is cut
    // by the limit of 4.
    const auto uninstall = record("00000000-0000-4000-8000-000000000000", QStringLiteral("uninstall"), same);
    // Shares the plan id with the recorded one but has receipt E2 against E1. Its own id is lower,
    // so it would come first if record ids were compared before receipts.
    const auto otherReceipt = record("00000000-0000-4000-8000-000000000000", QStringLiteral("cleanup"), same,
                                     "00000000-0000-4000-8000-0000000000F1", "00000000-0000-4000-8000-0000000000E2");
    // One millisecond is enough to win, although its domain and id would place it last among
    // records of the same time.
    const auto later = record("FFFFFFFF-FFFF-4FFF-8FFF-FFFFFFFFFFFF", QStringLiteral("uninstall"), same.addMSecs(1));

    const QList<OperationHistoryRecord> ordered =
        OperationHistoryOrder::sortedAndLimited({uninstall, otherReceipt, recorded, imported, later}, 4);
    EXPECT_EQ(ordered, (QList<OperationHistoryRecord>{later, imported, recorded, otherReceipt}));
}

// A document of another schema version must not be taken for an empty history: load and append
// both fail with the version in the error, and the bytes stay as they were. Clearing is the
// explicit way out and does work.
TEST_F(HistoryStoreFixture, RefusesAnotherVersionAndLeavesTheFile)
{
    OperationHistoryEnvelope newer;
    newer.schemaVersion = 2;
    newer.legacyMigrationVersion = 3;
    newer.entries = minutelyRecords(2, utc(2026, 1, 1, 12, 0, 0));
    writeEnvelope(newer);
    const QByteArray before = read(paths.historyFilePath);
    // An importable older file lies beside it, to show that a refused load does not fall back to
    // importing and that nothing deletes the file before the clear.
    write(paths.legacyCleanupFilePath, "[]");
    const auto store = makeStore();

    const auto loaded = awaited(store->load());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), OperationHistoryStoreError::unsupportedSchemaVersion(2));
    EXPECT_EQ(loaded.error().description(), QStringLiteral("操作记录版本 2 暂不受支持，未将其当作空记录处理。"));
    const auto appended = awaited(store->append(record("00000000-0000-4000-8000-0000000000DD",
                                                       QStringLiteral("cleanup"), utc(2026, 5, 1, 0, 0, 0))));
    EXPECT_EQ(appended, std::unexpected(OperationHistoryStoreError::unsupportedSchemaVersion(2)));
    EXPECT_EQ(read(paths.historyFilePath), before);
    EXPECT_TRUE(QFile::exists(paths.legacyCleanupFilePath));

    ASSERT_TRUE(awaited(store->clear()));
    const OperationHistoryEnvelope cleared = storedEnvelope();
    // The cleared document is in the current format, and the marker is 1 instead of the 3 that the
    // refused document held. A document that can be read keeps its marker when cleared.
    EXPECT_EQ(cleared.schemaVersion, 1);
    EXPECT_EQ(cleared.legacyMigrationVersion, 1);
    EXPECT_TRUE(cleared.entries.isEmpty());
    EXPECT_FALSE(QFile::exists(paths.legacyCleanupFilePath));
}

// Whatever makes the document unreadable, load reports it as corrupt with the precise cause, and
// an append afterwards fails instead of replacing the file with a fresh history.
TEST_F(HistoryStoreFixture, ReportsADamagedFileAndNeverWritesOverIt)
{
    // Two documents that are of another version and also incomplete: this one lacks a top-level
    // key, the next one a key inside a record. The expected error names the missing key and not
    // the version.
    nlohmann::json newerAndIncomplete = OperationHistoryEnvelope().toJson();
    newerAndIncomplete["schemaVersion"] = 2;
    newerAndIncomplete.erase("migrationNotes");
    OperationHistoryEnvelope newer;
    newer.schemaVersion = 2;
    newer.entries = minutelyRecords(1, utc(2026, 1, 1, 12, 0, 0));
    nlohmann::json newerWithABrokenRecord = newer.toJson();
    newerWithABrokenRecord["entries"][0].erase("domain");
    // How the read goes: normally, with an I/O error injected by the file access, or refused by
    // the file's permission bits.
    enum class Access
    {
        readable,
        failing,
        deniedToOrdinaryUsers,
    };
    // The first document is 21 bytes long, so its error is reported at byte 22, just past the end
    // where more JSON was expected.
    const struct
    {
        const char *name;
        QByteArray bytes;
        Access access;
        OperationHistoryStoreError error;
    } cases[] = {
        {"not JSON", "{\"schemaVersion\": 1, ", Access::readable,
         OperationHistoryStoreError::unifiedFileCorrupt(u"第 22 字节附近不是有效的 JSON"_qs)},
        // The version is looked at only once the whole document has decoded.
        {"another version without a required key", QByteArray::fromStdString(newerAndIncomplete.dump()),
         Access::readable, OperationHistoryStoreError::unifiedFileCorrupt(u"缺少“migrationNotes”"_qs)},
        {"another version with a broken record", QByteArray::fromStdString(newerWithABrokenRecord.dump()),
         Access::readable, OperationHistoryStoreError::unifiedFileCorrupt(u"缺少“entries[0].domain”"_qs)},
        {"failing to read", OperationHistoryEnvelope().encoded(), Access::failing,
         OperationHistoryStoreError::unifiedFileCorrupt(SystemError::fromErrno(EIO).description)},
        {"without read permission", OperationHistoryEnvelope().encoded(), Access::deniedToOrdinaryUsers,
         OperationHistoryStoreError::unifiedFileCorrupt(SystemError::fromErrno(EACCES).description)},
    };
    // A valid older file is present in every case, so importing it in place of the damaged history
    // would turn the expected failure into a success.
    write(paths.legacyUninstallFilePath, uninstallFileWithThreeEntries());
    for (const auto &testCase : cases) {
        write(paths.historyFilePath, testCase.bytes);
        // The bytes are written before the permissions change. The other cases set owner read and
        // write explicitly, so they do not depend on the defaults of the process.
        QFile::setPermissions(paths.historyFilePath, testCase.access == Access::deniedToOrdinaryUsers
                                                         ? QFileDevice::Permissions()
                                                         : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        files->unreadable = testCase.access == Access::failing ? QSet<QString>{paths.historyFilePath} : QSet<QString>{};
        // Root ignores permission bits, so removing them is not enough when the tests run as root;
        // the reads themselves must be made with an ordinary user's rights.
        files->readsAsOrdinaryUser = testCase.access == Access::deniedToOrdinaryUsers;
        const auto store = makeStore();
        const auto loaded = awaited(store->load());
        ASSERT_FALSE(loaded) << testCase.name;
        EXPECT_EQ(loaded.error(), testCase.error)
            << testCase.name << ": " << loaded.error().description().toStdString();
        EXPECT_TRUE(loaded.error().description().startsWith(u"操作记录文件损坏或无法解码："_qs)) << testCase.name;
        EXPECT_FALSE(awaited(store->append(record("00000000-0000-4000-8000-0000000000EE",
                                                  QStringLiteral("cleanup"), utc(2026, 5, 1, 0, 0, 0)))));
        EXPECT_EQ(read(paths.historyFilePath), testCase.bytes) << testCase.name;
    }
    // The test's own writes are not part of this count; 0 means that no store attempted a write in
    // any of the five cases.
    EXPECT_EQ(files->writeCount, 0);
}

// A file above the read limit could be saved but not loaded again, which would lose the whole
// history. The append therefore has to fail before writing and leave both the file and the cached
// records unchanged.
TEST_F(HistoryStoreFixture, NeverWritesADocumentItCouldNotReadBack)
{
    OperationHistoryEnvelope stored;
    stored.entries = minutelyRecords(2, utc(2026, 1, 1, 12, 0, 0));
    writeEnvelope(stored);
    const QByteArray before = read(paths.historyFilePath);
    // Room for the stored document, not for one more record.
    files->setReadByteLimit(before.size() + 16);
    const auto store = makeStore();
    ASSERT_EQ(awaited(store->load())->records.size(), 2);

    // One more record takes far more than the 16 spare bytes, so the new document is sure to
    // exceed the limit.
    const auto appended = awaited(store->append(
        record("00000000-0000-4000-8000-0000000000AB", QStringLiteral("cleanup"), utc(2026, 5, 1, 0, 0, 0))));
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().kind(), OperationHistoryStoreError::Kind::persistenceFailed);
    EXPECT_EQ(appended.error().description(),
              u"操作记录无法保存：写入后文件将超过 %1 字节的读取上限，无法再读回，未写入"_qs.arg(before.size() + 16));
    EXPECT_EQ(read(paths.historyFilePath), before);
    EXPECT_EQ(awaited(store->load())->records.size(), 2);
    EXPECT_EQ(files->writeCount, 0);
}

// Documents that a lenient reader would accept wrongly or wait on forever. Each must make load and
// append fail with the same error, in reasonable time, without the file being changed.
TEST_F(HistoryStoreFixture, HostileDocumentsAreRefusedWithTheirTextAtOnceAndNeverWritten)
{
    OperationHistoryEnvelope stored;
    stored.entries = {
        record("00000000-0000-4000-8000-0000000000AA", QStringLiteral("cleanup"), utc(2026, 1, 1, 12, 0, 0))};
    nlohmann::json marked = stored.toJson();
    // An easily found number in the place of the date, so that a row can swap it for one that a
    // double cannot hold, such as 1e400.
    marked["entries"][0]["completedAt"] = 123456.25;
    // Dumped without white space, which is why the pieces searched for below have no space after
    // the colon.
    const std::string good = marked.dump();
    // The document with one piece of its text replaced.
    const auto hostile = [&good](const std::string &piece, const std::string &replacement) {
        // Works on a copy and replaces the first occurrence only. To duplicate a key, a row
        // replaces a neighbouring key by the additional pair followed by that same key, which
        // leaves the rest of the document valid.
        std::string text = good;
        const std::size_t at = text.find(piece);
        EXPECT_NE(at, std::string::npos) << piece;
        return QByteArray::fromStdString(text.replace(at, piece.size(), replacement));
    };
    const QString damaged = u"操作记录文件损坏或无法解码：%1"_qs;
    using Hazard = StoredFileHazards::Kind;
    // A row gives either bytes or a special file to place. An empty expected text stands for the
    // number range error, which is checked by its kind and a part of its text. The marker
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds.
    const StoredFileHazards::Row rows[] = {
        {"a date beyond every number", hostile("123456.25", "1e400"), {}, {}},
        {"a negative one", hostile("123456.25", "-1e400"), {}, {}},
        {"a marker no integer holds",
         hostile("\"legacyMigrationVersion\":1", "\"legacyMigrationVersion\":18446744073709551616"),
         {},
         damaged.arg(u"“legacyMigrationVersion”应为整数"_qs)},
        // A last-wins reader would take the second, empty list, and the next append would drop the records.
        {"a second, empty list of entries",
         hostile("\"legacyMigrationVersion\"", "\"entries\":[],\"legacyMigrationVersion\""),
         {},
         damaged.arg(u"“entries”在同一对象中出现了两次"_qs)},
        {"a record's key twice",
         hostile("\"detailAvailability\"", "\"domain\":\"uninstall\",\"detailAvailability\""),
         {},
         damaged.arg(u"“entries[0].domain”在同一对象中出现了两次"_qs)},
        {"a summary's key twice",
         hostile("\"title\"", "\"wasUserAborted\":true,\"title\""),
         {},
         damaged.arg(u"“entries[0].summary.wasUserAborted”在同一对象中出现了两次"_qs)},
        {"a named pipe",
         {},
         Hazard::namedPipe,
         u"操作记录文件损坏或无法解码：该位置不是普通文件，未读取"_qs},
        {"a link to /dev/zero",
         {},
         Hazard::endlessDevice,
         u"操作记录文件损坏或无法解码：该位置不是普通文件，未读取"_qs},
    };
    for (const StoredFileHazards::Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Has to live until the end of the pass, since it is asked at the end whether what it
        // placed is still untouched.
        const StoredFileHazards::Placed placed(row, paths.historyFilePath);

        const auto store = makeStore();
        // Both calls are started before either is waited for, so the append is also covered when
        // it is requested while the load may still be running.
        QFuture<OperationHistoryReading::LoadResult> load = store->load();
        QFuture<OperationHistoryStore::AppendResult> append = store->append(record(
            "00000000-0000-4000-8000-0000000000EE", QStringLiteral("cleanup"), utc(2026, 5, 1, 0, 0, 0)));
        // Opening a pipe without a writer can block, and /dev/zero has no end, so a store that
        // simply read the path would not return. The helper turns that into a test failure.
        ASSERT_TRUE(StoredFileHazards::finishesWithoutHanging(
            [&] { return load.isFinished() && append.isFinished(); }, paths.historyFilePath));
        const auto loaded = load.result();
        ASSERT_FALSE(loaded);
        if (row.expected.isEmpty()) {
            EXPECT_EQ(loaded.error().kind(), OperationHistoryStoreError::Kind::unifiedFileCorrupt);
            EXPECT_TRUE(loaded.error().description().contains(u"数字超出可表示的范围"_qs))
                << loaded.error().description().toStdString();
        } else {
            EXPECT_EQ(loaded.error().description(), row.expected);
        }
        // The append must give the very error of the load, not a persistence error of its own.
        EXPECT_EQ(append.result(), std::unexpected(loaded.error()));
        placed.expectUntouched();
    }
    EXPECT_EQ(files->writeCount, 0);
}

// A change that could not be written must not appear in memory either, or the store would show
// records that are gone after a restart.
TEST_F(HistoryStoreFixture, AFailedWriteKeepsNothing)
{
    files->failWrites = true;
    const auto store = makeStore();
    // Even a load can fail on writing, because the first one has to store the new document with
    // its migration marker.
    const auto first = awaited(store->load());
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().kind(), OperationHistoryStoreError::Kind::persistenceFailed);
    EXPECT_EQ(first.error().description(), u"操作记录无法保存：" + SystemError::fromErrno(EIO).description);
    EXPECT_FALSE(QFile::exists(paths.historyFilePath));

    // Nothing was cached: the next load imports and writes again.
    files->failWrites = false;
    // Added after the failed load, so its notice can come only from an import made by the second
    // load.
    write(paths.legacyCleanupFilePath, "[]");
    const auto second = awaited(store->load());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->notices, QStringList{QStringLiteral("已迁移 0 条旧版清理摘要；逐项详情不可用。")});

    // Two ways to fail: first the write itself with the folder available, then the creation of the
    // folder with writes allowed again. Both are reported as the same kind of error.
    for (bool folders : {false, true}) {
        files->failWrites = !folders;
        files->failFolders = folders;
        const auto appended = awaited(store->append(record("00000000-0000-4000-8000-0000000000FF",
                                                           QStringLiteral("cleanup"), utc(2026, 5, 1, 0, 0, 0))));
        ASSERT_FALSE(appended);
        EXPECT_EQ(appended.error().kind(), OperationHistoryStoreError::Kind::persistenceFailed);
    }
    files->failFolders = false;
    // Neither failed append left its record behind, in the cache or on disk.
    EXPECT_TRUE(awaited(store->load())->records.isEmpty());
    EXPECT_TRUE(storedEnvelope().entries.isEmpty());
}

// Clearing removes the older files before it empties the history. If one of them cannot be
// deleted, the history stays whole, so a failed clear can be repeated.
TEST_F(HistoryStoreFixture, ClearingDeletesTheOlderFilesAndKeepsTheMarker)
{
    OperationHistoryEnvelope stored;
    // Different from the 1 that a new document gets, so the test can tell a marker that was kept
    // from one that was written anew.
    stored.legacyMigrationVersion = 7;
    stored.migrationNotes = {QStringLiteral("已迁移 3 条旧版卸载摘要；逐项详情不可用。")};
    stored.entries = minutelyRecords(3, utc(2026, 1, 1, 12, 0, 0));
    writeEnvelope(stored);
    write(paths.legacyCleanupFilePath, "[]");
    write(paths.legacyUninstallFilePath, "[]");
    const auto store = makeStore();

    files->undeletable = {paths.legacyUninstallFilePath};
    const auto refused = awaited(store->clear());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description(), u"操作记录无法保存：旧版操作记录未能删除；统一历史未改动：" +
                                                 SystemError::fromErrno(EIO).description);
    // The deletion that succeeded before the failure is not undone: the cleanup file is gone while
    // the uninstall file and all three records remain.
    EXPECT_FALSE(QFile::exists(paths.legacyCleanupFilePath));
    EXPECT_EQ(storedEnvelope(), stored);
    EXPECT_EQ(awaited(store->load())->records.size(), 3);

    files->undeletable.clear();
    ASSERT_TRUE(awaited(store->clear()));
    EXPECT_FALSE(QFile::exists(paths.legacyUninstallFilePath));
    const OperationHistoryEnvelope cleared = storedEnvelope();
    EXPECT_EQ(cleared.legacyMigrationVersion, 7);
    // The earlier import notice is replaced, not added to, as it spoke of records that no longer
    // exist.
    EXPECT_EQ(cleared.migrationNotes,
              QStringList{QStringLiteral("操作记录已清空；旧版迁移标记已保留，旧版文件不会再次导入。")});
    EXPECT_TRUE(cleared.entries.isEmpty());
    const auto loaded = awaited(store->load());
    EXPECT_EQ(loaded->notices, cleared.migrationNotes);
    EXPECT_TRUE(loaded->records.isEmpty());

    // The notice stays through appends.
    ASSERT_TRUE(awaited(store->append(record("00000000-0000-4000-8000-000000000123", QStringLiteral("cleanup"),
                                             utc(2026, 5, 1, 0, 0, 0)))));
    EXPECT_EQ(storedEnvelope().migrationNotes, cleared.migrationNotes);
}

// Unlike a damaged history document, a damaged older file does not fail the load. The history
// starts empty with one notice giving the cause, and the older file is left in place.
TEST_F(HistoryStoreFixture, HostileOlderSummaryFilesBecomeANoticeAndStayAsTheyAre)
{
    // MOVED stands where the number goes. The search is case-sensitive, so it does not match the
    // keys that begin with "moved".
    const std::string entry =
        R"({"cancelled":false,"failedCount":0,"finishedAt":"2026-01-01T08:00:00Z","id":"00000000-0000-4000-8000-000000000001","movedBytes":MOVED,"movedCount":1,"requestedCount":1})";
    const auto file = [&entry](const std::string &movedBytes, const std::string &extraKeys = {}) {
        std::string text = entry;
        text.replace(text.find("MOVED"), 5, movedBytes);
        // Position 1 is just after the opening brace, so additional keys must end with a comma.
        // With "movedCount":7 inserted, the entry has that key twice, first 7 and later 1.
        text.insert(1, extraKeys);
        return QByteArray::fromStdString("[" + text + "]");
    };
    const QString damaged = u"旧版清理记录损坏或无法解码：%1"_qs;
    using Hazard = StoredFileHazards::Kind;
    const StoredFileHazards::Row rows[] = {
        {"bytes beyond every number", file("1e400"), {}, {}},
        {"bytes no integer holds",
         file("18446744073709551616"),
         {},
         damaged.arg(u"“[0].movedBytes”应为整数"_qs)},
        {"a key twice",
         file("4096", R"("movedCount":7,)"),
         {},
         damaged.arg(u"“[0].movedCount”在同一对象中出现了两次"_qs)},
        {"a named pipe", {}, Hazard::namedPipe, damaged.arg(u"该位置不是普通文件，未读取"_qs)},
        {"a link to /dev/zero", {}, Hazard::endlessDevice, damaged.arg(u"该位置不是普通文件，未读取"_qs)},
    };
    for (const StoredFileHazards::Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The load of the pass before succeeded and stored a document with the migration marker;
        // without removing it, this row's older file would not be read.
        QFile::remove(paths.historyFilePath);
        const StoredFileHazards::Placed placed(row, paths.legacyCleanupFilePath);

        const auto store = makeStore();
        QFuture<OperationHistoryReading::LoadResult> load = store->load();
        ASSERT_TRUE(StoredFileHazards::finishesWithoutHanging([&] { return load.isFinished(); },
                                                              paths.legacyCleanupFilePath));
        const auto loaded = load.result();
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->records.isEmpty());
        ASSERT_EQ(loaded->notices.size(), 1);
        // Filling the pattern with an empty text leaves its fixed beginning, so the message is
        // checked for its start and for the range error without fixing the words between.
        if (row.expected.isEmpty())
            EXPECT_TRUE(loaded->notices[0].startsWith(damaged.arg(QString())) &&
                        loaded->notices[0].contains(u"数字超出可表示的范围"_qs))
                << loaded->notices[0].toStdString();
        else
            EXPECT_EQ(loaded->notices[0], row.expected);
        placed.expectUntouched();
    }
}

// Two stores over one path, as two running programs would have them. Each append must start from
// what the file holds now, not from what the store loaded earlier.
TEST_F(HistoryStoreFixture, TwoStoresOverOneFileKeepEachOthersRecords)
{
    // The live file access, which tells the file's version.
    OperationHistoryStore first(paths);
    OperationHistoryStore second(paths);
    ASSERT_TRUE(awaited(first.load()));
    ASSERT_TRUE(awaited(second.load()));

    const OperationHistoryRecord fromFirst =
        record("00000000-0000-4000-8000-0000000000A1", QStringLiteral("cleanup"), utc(2026, 1, 1, 12, 0, 0));
    const OperationHistoryRecord fromSecond =
        record("00000000-0000-4000-8000-0000000000A2", QStringLiteral("uninstall"), utc(2026, 1, 1, 12, 5, 0));
    const OperationHistoryRecord againFromFirst =
        record("00000000-0000-4000-8000-0000000000A3", QStringLiteral("cleanup"), utc(2026, 1, 1, 12, 10, 0));
    ASSERT_TRUE(awaited(first.append(fromFirst)));
    // The second store loaded an empty history before the first one wrote. Appending to that
    // cached state would erase the first store's record.
    ASSERT_TRUE(awaited(second.append(fromSecond)));
    // The same in the other direction: the first store's memory does not yet contain the second
    // one's record.
    ASSERT_TRUE(awaited(first.append(againFromFirst)));

    EXPECT_EQ(storedEnvelope().entries, (QList<OperationHistoryRecord>{againFromFirst, fromSecond, fromFirst}));
}

// A symbolic link at the history's path is read as before, but never written through: an append
// puts the new document in the link's place and leaves the file it pointed to as it was.
TEST_F(HistoryStoreFixture, AnAppendReplacesALinkAtThePathAndLeavesItsTargetAlone)
{
    OperationHistoryEnvelope before;
    before.entries = minutelyRecords(3, utc(2026, 1, 1, 12, 0, 0));
    const QString outside = home.path() + u"/outside-history.json";
    write(outside, before.encoded());
    // The fixture does not create the history's folder, and a link can't be made in a folder that
    // does not exist.
    QDir().mkpath(QFileInfo(paths.historyFilePath).path());
    ASSERT_TRUE(QFile::link(outside, paths.historyFilePath));

    // The live file access, which copies the records it keeps from the file it read.
    OperationHistoryStore store(paths);
    const OperationHistoryRecord newest =
        record("00000000-0000-4000-8000-0000000000C1", QStringLiteral("cleanup"), utc(2026, 1, 2, 0, 0, 0));
    // There is no load beforehand, so the append has to read the existing records through the link
    // by itself.
    ASSERT_TRUE(awaited(store.append(newest)));

    EXPECT_EQ(read(outside), before.encoded());
    EXPECT_FALSE(QFileInfo(paths.historyFilePath).isSymLink());
    // The new record followed by the three from the linked file: replacing the link must not lose
    // what was read through it.
    QList<OperationHistoryRecord> expected{newest};
    expected += before.entries;
    EXPECT_EQ(storedEnvelope().entries, expected);
}
