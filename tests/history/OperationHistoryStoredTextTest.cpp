/*
 * Checks that the history file keeps one exact text form while the store reuses the text of
 * records it already holds. Tests write large envelopes to the fixture's path, load and append
 * through a store, and compare the file with the whole envelope dumped at once. Two probes plugged
 * into the store observe it: an encoder that notes which records it encodes, and a file access
 * that compares pieces offered for copying with the bytes on disk. The store's worker calls both
 * while the test reads them, so their state sits behind a mutex and has to be reset or taken
 * between steps.
 */
#include "HistoryFixtures.h"
#include "HistoryStoreFixture.h"
#include "OperationHistoryDetailText.h"
#include "OperationHistoryEnvelope.h"
#include "OperationHistoryOrder.h"
#include "OperationHistoryRunRecord.h"
#include "OperationHistoryStoredDocument.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>

using namespace HistoryFixtures;

namespace {

// The live encoder, counting the records that pass through it. Used from the store's worker.
class CountingRecordEncoder final : public OperationHistoryRecordEncoder
{
public:
    // The id is noted before the base class does the work, so the list follows the order of the
    // calls. The override is const, which is why the mutex and the list are mutable.
    QByteArray encoded(const OperationHistoryRecord &record) const override
    {
        const std::lock_guard lock(m_mutex);
        m_encoded.append(record.id);
        return OperationHistoryRecordEncoder::encoded(record);
    }

    // Returns a copy made under the lock, so the caller can compare it while the worker goes on.
    QList<QUuid> encodedIDs() const
    {
        const std::lock_guard lock(m_mutex);
        return m_encoded;
    }
    void reset()
    {
        const std::lock_guard lock(m_mutex);
        m_encoded.clear();
    }

private:
    mutable std::mutex m_mutex;
    mutable QList<QUuid> m_encoded;
};

// The document as the writer has always printed it: the whole envelope as one JSON value.
QByteArray storedTextWholeDocument(const OperationHistoryEnvelope &envelope)
{
    // With ensure_ascii false, Chinese text and emoji stay raw UTF-8 instead of becoming escapes,
    // and the replace handler turns invalid UTF-8 into U+FFFD where the default would throw. dump
    // ends without a newline, so one is added.
    return QByteArray::fromStdString(envelope.toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                                     + '\n');
}

// A complete cleanup record with `itemCount` planned and executed items (the fixture's two items
// repeated), completed `minutesAgo` minutes before a fixed moment.
OperationHistoryRecord storedTextLargeRecord(int index, int itemCount, int minutesAgo)
{
    auto made = OperationHistoryRunRecord::make(
        {QStringLiteral("磁盘清理"), 4096, cleanupPlan(), cleanupReceipt(), std::nullopt, cleanupResults()});
    OperationHistoryRecord record = *made;
    // The index is padded to twelve decimal digits: 99 gives 5A5A5A5A-0000-4000-8000-000000000099.
    // Callers pick numbers the envelope does not use, since a repeated one would give two records
    // the same id.
    record.id = uuid(QStringLiteral("5A5A5A5A-0000-4000-8000-%1").arg(index, 12, 10, QLatin1Char('0')).toLatin1().constData());
    // A negative minutesAgo gives a later time: -5 becomes 12:05, while 400 becomes 05:20 on the
    // same day.
    record.completedAt = utc(2026, 3, 1, 12, 0, 0).addSecs(-60 * minutesAgo);
    // Copies are taken before the lists are cleared, because the loop below uses them as
    // templates.
    const auto planItems = record.plan->items;
    const auto receiptItems = record.receipt->items;
    record.plan->items.clear();
    record.receipt->items.clear();
    for (int item = 0; item < itemCount; ++item) {
        // The templates repeat by remainder: with two of them, item 3 is built from index 1.
        auto planned = planItems[item % planItems.size()];
        planned.order = item;
        // Quotes, a backslash and a newline in the id force escapes into the JSON, so text passed
        // on undecoded has to keep them intact. The item number keeps ids distinct once the
        // templates repeat.
        planned.id = QStringLiteral("%1|\"引号\"\\%2\n").arg(planned.id).arg(item);
        record.plan->items.append(planned);
        auto executed = receiptItems[item % receiptItems.size()];
        executed.order = item;
        // The executed item takes the changed id of its planned item, so plan and receipt still
        // agree position by position.
        executed.id = planned.id;
        record.receipt->items.append(executed);
    }
    return record;
}

// Records come newest first: number 1 completes at 12:00 and each next one a minute earlier, so
// fifty of them end with number 50 at 11:11. Tests rely on this when they prepend a newer record
// or remove the last.
OperationHistoryEnvelope storedTextLargeEnvelope(int recordCount, int itemCount)
{
    OperationHistoryEnvelope envelope;
    envelope.migrationNotes = {QStringLiteral("已迁移 0 条旧版清理摘要；逐项详情不可用。")};
    for (int index = 0; index < recordCount; ++index)
        envelope.entries.append(storedTextLargeRecord(index + 1, itemCount, index));
    return envelope;
}

// The live file access, checking every piece it is told it may copy from the file now at the path:
// those bytes must be the piece's own. Used from the store's worker.
class StoredTextCopyCheckingFileAccess final : public OperationHistoryFileAccessing
{
public:
    bool fileExists(const QString &path) const override { return m_local.fileExists(path); }
    std::expected<QByteArray, SystemError> readData(const QString &path) const override
    {
        return m_local.readData(path);
    }
    std::expected<VersionedData, SystemError> readVersionedData(const QString &path) const override
    {
        return m_local.readVersionedData(path);
    }
    std::expected<void, SystemError> writeAtomically(const QByteArray &data, const QString &path) const override
    {
        return m_local.writeAtomically(data, path);
    }
    std::expected<std::optional<OperationHistoryFileVersion>, SystemError>
    writeStoredPiecesAtomically(const QList<StoredPiece> &pieces,
                                const std::optional<OperationHistoryFileVersion> &current,
                                const QString &path) const override
    {
        // The file is read before the write is passed on, because afterwards the path holds the
        // new document and the offsets would refer to bytes that are gone. A file that cannot be
        // opened counts as empty.
        QFile file(path);
        const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // Held to the end of the call, through the write itself, so takeCounts cannot see a
        // half-counted write.
        const std::lock_guard lock(m_mutex);
        for (const StoredPiece &piece : pieces) {
            // A negative offset marks a piece with no place in the current file; it enters neither
            // count.
            if (piece.offsetInCurrentFile < 0)
                continue;
            ++m_placedPieces;
            // sliced needs a start no greater than the size, so the offset is clamped. Past the
            // end the view is empty, and a piece with any bytes then counts as misplaced instead
            // of breaking that precondition.
            if (QByteArrayView(now).sliced(std::min<qint64>(piece.offsetInCurrentFile, now.size())).startsWith(piece.bytes))
                continue;
            ++m_misplacedPieces;
        }
        // The write goes ahead even after a misplaced piece; the tests judge by the count.
        return m_local.writeStoredPiecesAtomically(pieces, current, path);
    }
    std::expected<void, SystemError> removeItem(const QString &path) const override { return m_local.removeItem(path); }
    std::expected<void, SystemError> createDirectory(const QString &path) const override
    {
        return m_local.createDirectory(path);
    }

    // Pieces offered for copying since the last call, and how many of them were not in the file.
    std::pair<int, int> takeCounts() const
    {
        const std::lock_guard lock(m_mutex);
        // Both counters are read and zeroed under one lock, so no write can fall between the two.
        return {std::exchange(m_placedPieces, 0), std::exchange(m_misplacedPieces, 0)};
    }

private:
    LocalOperationHistoryFileAccess m_local;
    mutable std::mutex m_mutex;
    mutable int m_placedPieces = 0;
    mutable int m_misplacedPieces = 0;
};

// Shares one encoder between the test and the stores it makes, so the test can see what a store
// encoded. Several stores in one test add to the same list, which then has to be reset between
// them.
class OperationHistoryStoredTextTest : public HistoryStoreFixture
{
protected:
    std::shared_ptr<OperationHistoryStore> makeCountingStore()
    {
        // The limit of 50 equals the size of the envelopes used to test dropping; the smaller ones
        // stay below it.
        return std::make_shared<OperationHistoryStore>(paths, 50, files, encoder);
    }

    std::shared_ptr<CountingRecordEncoder> encoder = std::make_shared<CountingRecordEncoder>();
};

} // namespace

TEST(OperationHistoryStoredText, TheDocumentIsPrintedAsTheWholeEnvelopeWouldBe)
{
    OperationHistoryRecord awkward = record("00000000-0000-4000-8000-000000000001", QStringLiteral("cleanup"),
                                            utc(2026, 1, 1, 0, 0, 0, 1));
    // Quotes, control characters, the slash and a character outside the basic plane are the places
    // where two JSON printers can differ.
    awkward.summary.title = QStringLiteral("引号 \" 反斜杠 \\ 换行 \n 制表 \t 控制 \x01 斜杠 / 😀");
    awkward.detailMessage = QStringLiteral("");
    // The cases vary which lists are empty, since dump prints an empty list as [] on one line and
    // breaks a filled one over several. The same record twice also covers the comma between
    // entries.
    const struct
    {
        const char *name;
        OperationHistoryEnvelope envelope;
    } cases[] = {
        {"empty", OperationHistoryEnvelope()},
        {"notices only", OperationHistoryEnvelope{1, 7, {QStringLiteral("说明 \"一\"\n"), QString()}, {}}},
        {"records without notices", OperationHistoryEnvelope{1, 1, {}, {awkward}}},
        {"another version", OperationHistoryEnvelope{2, 3, {QStringLiteral("说明")}, {awkward, awkward}}},
        {"large records", storedTextLargeEnvelope(3, 40)},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(testCase.envelope.encoded(), storedTextWholeDocument(testCase.envelope)) << testCase.name;
}

TEST_F(OperationHistoryStoredTextTest, AnAppendEncodesOnlyTheNewRecordAndWritesTheOthersFromTheirText)
{
    OperationHistoryEnvelope stored = storedTextLargeEnvelope(50, 60);
    const QByteArray before = stored.encoded();
    write(paths.historyFilePath, before);
    const auto store = makeCountingStore();

    const auto loaded = awaited(store->load());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->records.size(), 50);
    // Every record in the file is exactly as the encoder writes it, so none was encoded again.
    EXPECT_TRUE(encoder->encodedIDs().isEmpty());
    for (qsizetype index = 0; index < loaded->records.size(); ++index) {
        const OperationHistoryRecord &listed = loaded->records[index];
        // Handed out with plan and receipt left in the text, not decoded.
        EXPECT_TRUE(listed.plan && listed.receipt) << index;
        EXPECT_FALSE(listed.plan.held() || listed.receipt.held()) << index;
        // The stored text has to be a verbatim slice of the file, indentation included; that is
        // what lets an append write it back unchanged.
        EXPECT_TRUE(before.contains(listed.storedText)) << index;
    }

    // Two appends at the cap: each encodes its own record only and drops the oldest.
    for (const OperationHistoryRecord &newest : {storedTextLargeRecord(99, 60, -5), storedTextLargeRecord(100, 3, -10)}) {
        // Cleared for each append, or the second comparison would also see the first new record's
        // id.
        encoder->reset();
        ASSERT_TRUE(awaited(store->append(newest)));
        EXPECT_EQ(encoder->encodedIDs(), QList<QUuid>{newest.id});
        // The new records complete at 12:05 and 12:10, later than the 12:00 of the newest stored
        // one, so they belong in front. The first append drops number 50, the second number 49.
        stored.entries.prepend(newest);
        stored.entries.removeLast();
        EXPECT_EQ(read(paths.historyFilePath), storedTextWholeDocument(stored));
    }
}

TEST_F(OperationHistoryStoredTextTest, ARecordWrittenOtherwiseIsWrittenAgainAsTheEncoderWritesIt)
{
    // Both texts below hold the same values as the encoder's form and differ in whitespace alone,
    // so it is the layout that is tested and not the content.
    OperationHistoryEnvelope stored = storedTextLargeEnvelope(3, 4);
    const std::string compact = stored.toJson().dump();
    std::string indentedByFour = stored.toJson().dump(4);
    const struct
    {
        const char *name;
        std::string text;
    } cases[] = {
        {"compact", compact},
        {"indented by four", indentedByFour},
    };
    for (const auto &testCase : cases) {
        write(paths.historyFilePath, QByteArray::fromStdString(testCase.text));
        // The encoder is shared by both cases, so its list is emptied before the load whose three
        // records are counted.
        encoder->reset();
        const auto store = makeCountingStore();
        ASSERT_TRUE(awaited(store->load())) << testCase.name;
        EXPECT_EQ(encoder->encodedIDs().size(), 3) << testCase.name;

        const OperationHistoryRecord newest = storedTextLargeRecord(7, 2, -1);
        ASSERT_TRUE(awaited(store->append(newest))) << testCase.name;
        OperationHistoryEnvelope expected = stored;
        // The new record is a minute newer than the first, and four records are well under the
        // limit, so it goes in front and none is dropped.
        expected.entries.prepend(newest);
        EXPECT_EQ(read(paths.historyFilePath), storedTextWholeDocument(expected)) << testCase.name;
    }
}

TEST_F(OperationHistoryStoredTextTest, TheDetailIsDecodedFromTheStoredText)
{
    const OperationHistoryEnvelope stored = storedTextLargeEnvelope(2, 6);
    writeEnvelope(stored);
    const auto store = makeCountingStore();
    const auto loaded = awaited(store->load());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->records.size(), 2);

    for (qsizetype index = 0; index < 2; ++index) {
        const OperationHistoryRecord whole = loaded->records[index].withDetail();
        EXPECT_TRUE(whole.plan.held() && whole.receipt.held()) << index;
        // The decoded parts are compared with the envelope the file was made from, so the escapes
        // in the item ids have to survive the round trip.
        EXPECT_EQ(*whole.plan, *stored.entries[index].plan) << index;
        EXPECT_EQ(*whole.receipt, *stored.entries[index].receipt) << index;
        // Compared part by part, a record left in its text is the record it was made from.
        EXPECT_EQ(loaded->records[index], stored.entries[index]) << index;
    }
    // Built from the listed record, not from the decoded copy above. The six receipt items are the
    // itemCount the envelope was made with.
    const OperationHistoryDetailText text = OperationHistoryDetailText::of(loaded->records[0]);
    ASSERT_TRUE(text.plan);
    ASSERT_TRUE(text.receipt);
    EXPECT_EQ(text.receipt->items.size(), 6);
    EXPECT_EQ(text.plan->coverageCards.size(), 2);
}

TEST(OperationHistoryStoredText, RefusesADocumentWithTheSameTextAsWhenItIsDecodedWhole)
{
    const nlohmann::json good = storedTextLargeEnvelope(3, 2).toJson();
    const struct
    {
        const char *name;
        std::function<void(nlohmann::json &)> damage;
    } cases[] = {
        {"notes missing", [](auto &j) { j.erase("migrationNotes"); }},
        {"marker missing and a damaged record", [](auto &j) {
             // Two faults at once: the errors match only if both readers agree on whether the
             // envelope's own fields or its records are reported first.
             j.erase("legacyMigrationVersion");
             j["entries"][1].erase("domain");
         }},
        {"entries not a list", [](auto &j) { j["entries"] = nlohmann::json::object(); }},
        {"a record that is no object", [](auto &j) { j["entries"][1] = 5; }},
        {"two damaged records", [](auto &j) {
             // The two records have different faults, so the expected error also fixes which of
             // them is reported.
             j["entries"][2]["detailAvailability"] = "partial";
             j["entries"][1]["plan"]["items"][0]["identity"]["inode"] = -1;
         }},
        {"a damaged record in another version", [](auto &j) {
             j["schemaVersion"] = 2;
             j["entries"][0].erase("id");
         }},
        {"version as text", [](auto &j) { j["schemaVersion"] = "1"; }},
    };
    const OperationHistoryRecordEncoder encoder;
    for (const auto &testCase : cases) {
        // Each case damages its own copy, so faults do not add up.
        nlohmann::json damaged = good;
        testCase.damage(damaged);
        const QByteArray bytes = QByteArray::fromStdString(damaged.dump(2));
        const auto whole = OperationHistoryEnvelope::decoded(bytes);
        const auto read = OperationHistoryStoredDocument::read(bytes, encoder);
        ASSERT_FALSE(read) << testCase.name;
        // Another version is damaged like any other when it does not decode.
        ASSERT_FALSE(whole) << testCase.name;
        // The reader has to wrap the very error the whole decoder gives, so the message does not
        // depend on which of the two read the file.
        EXPECT_EQ(read.error(), OperationHistoryStoreError::unifiedFileCorrupt(whole.error()))
            << testCase.name << ": " << read.error().description().toStdString();
    }

    // The JSON as a whole is judged before any record: a broken end wins over a damaged record.
    nlohmann::json damagedRecord = good;
    damagedRecord["entries"][0].erase("domain");
    QByteArray truncated = QByteArray::fromStdString(damagedRecord.dump(2));
    // dump ends with the closing brace, so losing three bytes leaves the object open and the JSON
    // cannot be parsed.
    truncated.chop(3);
    const auto read = OperationHistoryStoredDocument::read(truncated, encoder);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(),
              OperationHistoryStoreError::unifiedFileCorrupt(OperationHistoryEnvelope::decoded(truncated).error()));
}

TEST_F(OperationHistoryStoredTextTest, StoredRecordsAreTakenFromTheFileTheyStandInAndWrittenByteForByte)
{
    OperationHistoryEnvelope stored = storedTextLargeEnvelope(50, 30);
    write(paths.historyFilePath, stored.encoded());
    const auto checked = std::make_shared<StoredTextCopyCheckingFileAccess>();
    const auto store = std::make_shared<OperationHistoryStore>(paths, 50, checked, encoder);
    ASSERT_TRUE(awaited(store->load()));

    // After the load the records stand where it read them; after each append, where it wrote them.
    for (const OperationHistoryRecord &newest :
         {storedTextLargeRecord(99, 30, -5), storedTextLargeRecord(100, 2, -10), storedTextLargeRecord(101, 7, 400)}) {
        ASSERT_TRUE(awaited(store->append(newest)));
        stored.entries.append(newest);
        // The order helper is needed for the last record: at 05:20 it belongs behind all the
        // others, where a plain prepend would misplace it.
        stored.entries = OperationHistoryOrder::sortedAndLimited(stored.entries, 50);
        EXPECT_EQ(read(paths.historyFilePath), storedTextWholeDocument(stored));
        // Every record kept but the new one (which the last append, older than all, does not keep).
        const auto kept = std::count_if(stored.entries.cbegin(), stored.entries.cend(),
                                        [&](const OperationHistoryRecord &entry) { return entry.id != newest.id; });
        // The first two appends each drop an old record and keep 49 others; the third drops the
        // new record itself and keeps all 50. The counts are therefore (49, 0), (49, 0) and (50,
        // 0), one placed piece for each kept record.
        EXPECT_EQ(checked->takeCounts(), std::make_pair(int(kept), 0));
    }
}

TEST_F(OperationHistoryStoredTextTest, AFileChangedSinceItWasReadIsReadAgainAndKeepsItsChange)
{
    const OperationHistoryEnvelope stored = storedTextLargeEnvelope(4, 5);
    const QByteArray original = stored.encoded();
    // The first record's title, changed to a text of the same length.
    QByteArray altered = original;
    const qsizetype title = altered.indexOf("磁盘清理");
    ASSERT_GE(title, 0);
    // Both names take 12 bytes in UTF-8, so the file size and the offsets of the later records do
    // not give the change away.
    altered.replace(title, qsizetype(std::strlen("磁盘清理")), "磁盘整理");
    const struct
    {
        const char *name;
        std::function<void(const QString &)> change;
    } cases[] = {
        // The same file, rewritten in place with its modification time put back.
        {"rewritten in place", [&](const QString &path) {
             struct stat before;
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
             QFile file(path);
             // ReadWrite does not truncate, so the same file is overwritten and, with equal
             // lengths, keeps its size.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_EQ(file.write(altered), altered.size());
             // Closing flushes the buffered bytes; a flush after utimensat would move the
             // modification time again. The change time cannot be put back this way and still
             // differs.
             file.close();
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
         }},
        // Another file of the same size put in its place.
        {"replaced", [&](const QString &path) {
             const QString other = path + QStringLiteral(".other");
             write(other, altered);
             // QFile::rename does not replace an existing file, so the old one has to go first.
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(other, path));
         }},
    };
    for (const auto &testCase : cases) {
        // Each case starts from the original text and a new store, or the altered title and the
        // added record would carry over.
        write(paths.historyFilePath, original);
        const auto checked = std::make_shared<StoredTextCopyCheckingFileAccess>();
        const auto store = std::make_shared<OperationHistoryStore>(paths, 50, checked, encoder);
        ASSERT_TRUE(awaited(store->load())) << testCase.name;
        testCase.change(paths.historyFilePath);

        const OperationHistoryRecord newest = storedTextLargeRecord(9, 3, -1);
        ASSERT_TRUE(awaited(store->append(newest))) << testCase.name;
        // The store reads the changed file again and adds its record to it: the change made since
        // its own read stays, and nothing is copied from the bytes it read before.
        const QByteArray written = read(paths.historyFilePath);
        EXPECT_TRUE(written.contains("磁盘整理")) << testCase.name;
        EXPECT_GT(written.size(), altered.size()) << testCase.name;
        // How many pieces are offered is left open here; what matters is that none points at bytes
        // that no longer match.
        EXPECT_EQ(checked->takeCounts().second, 0) << testCase.name;
    }
}
