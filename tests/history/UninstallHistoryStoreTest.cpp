/*
 * Tests the store that keeps uninstall entries in the older file format, a bare JSON list. It runs
 * over the fixture's file access, which can refuse reads or folders and counts writes. An append
 * keeps the entries already in the file, up to the limit, so a file that cannot be read has to
 * stop it. A load gives an empty list for such a file, which leaves the append as the call that
 * reports the damage.
 */
#include "HistoryFixtures.h"
#include "HistoryStoreFixture.h"
#include "UninstallHistoryStore.h"

#include <QDir>

using namespace HistoryFixtures;

namespace {

class UninstallHistoryStoreTest : public HistoryStoreFixture
{
protected:
    std::unique_ptr<UninstallHistoryStore> makeLegacyStore(qsizetype limit)
    {
        // Passing the fixture's files object is what lets a test make this store's reads or
        // folders fail.
        return std::make_unique<UninstallHistoryStore>(paths.legacyUninstallFilePath, limit, files);
    }

    // Entries made here differ in id and finish day alone, so the day decides which is newer.
    UninstallHistoryEntry entryAt(int day, const char *id)
    {
        UninstallHistoryEntry entry = uninstallEntry();
        entry.id = uuid(id);
        entry.finishedAt = utc(2026, 4, day, 12, 0, 0);
        return entry;
    }
};

} // namespace

TEST_F(UninstallHistoryStoreTest, WritesTheOlderFormat)
{
    EXPECT_EQ(UninstallHistoryStore::defaultFilePath(home.locations()), paths.legacyUninstallFilePath);
    const auto store = makeLegacyStore(50);
    // A missing file is an empty history, and looking for it must not create the data folder.
    EXPECT_TRUE(awaited(store->load()).isEmpty());
    EXPECT_FALSE(QDir(home.locations().mireluneDataDirectory()).exists());

    ASSERT_TRUE(awaited(store->append(uninstallEntry())));
    EXPECT_EQ(awaited(store->load()), QList<UninstallHistoryEntry>{uninstallEntry()});
    const QByteArray text = read(paths.legacyUninstallFilePath);
    EXPECT_TRUE(text.startsWith("[\n  {\n"));
    // The keys have to stand in alphabetical order. Starting from -1 also catches a missing key,
    // as indexOf then gives -1, which is not greater. The quotes put around each key keep id from
    // matching inside a longer name.
    qsizetype last = -1;
    for (const char *key : {"applicationMoved", "applicationName", "bundleIdentifier", "cancelled", "failedCount",
                            "finishedAt", "id", "movedBytes", "movedResidueCount"}) {
        const qsizetype at = text.indexOf(QByteArray(QByteArray("\"") + key + "\""));
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_TRUE(text.contains("\"finishedAt\": \"2026-03-02T10:15:04Z\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"id\": \"EEEEEEEE-0000-4000-8000-000000000002\""));

    // Through the history interface the entry alone is written.
    const QByteArray before = text;
    // Without the removal this append would add to the list, and the text could not equal that of
    // a single entry.
    QFile::remove(paths.legacyUninstallFilePath);
    ASSERT_TRUE(awaited(store->append(uninstallEntry(), uninstallPlan(), uninstallReceipt(), std::nullopt,
                                      uninstallResults())));
    EXPECT_EQ(read(paths.legacyUninstallFilePath), before);
}

TEST_F(UninstallHistoryStoreTest, KeepsTheNewestUpToItsLimit)
{
    const auto two = makeLegacyStore(2);
    const UninstallHistoryEntry first = entryAt(1, "00000000-0000-4000-8000-000000000001");
    const UninstallHistoryEntry second = entryAt(2, "00000000-0000-4000-8000-000000000002");
    const UninstallHistoryEntry third = entryAt(3, "00000000-0000-4000-8000-000000000003");
    for (const UninstallHistoryEntry &entry : {first, second, third})
        ASSERT_TRUE(awaited(two->append(entry)));
    // The limit of 2 leaves 3 April and 2 April; the entry of 1 April falls out at the third
    // append.
    EXPECT_EQ(awaited(two->load()), (QList<UninstallHistoryEntry>{third, second}));

    // This store uses the same file, which still holds two entries. A limit of 0 drops them along
    // with the new one, yet the file is written as an empty list and not deleted.
    ASSERT_TRUE(awaited(makeLegacyStore(0)->append(first)));
    EXPECT_EQ(read(paths.legacyUninstallFilePath).trimmed(), QByteArray("[]"));
}

TEST_F(UninstallHistoryStoreTest, NeverWritesOverAFileItCannotRead)
{
    nlohmann::json withoutCancelled = UninstallHistoryEntry::listToJson({uninstallEntry()});
    withoutCancelled[0].erase("cancelled");
    nlohmann::json fractional = UninstallHistoryEntry::listToJson({uninstallEntry()});
    // The date is valid apart from its fraction; the older format takes whole seconds only.
    fractional[0]["finishedAt"] = "2026-03-02T10:15:04.250Z";
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool unreadable;
    } cases[] = {
        {"fractional seconds", QByteArray::fromStdString(fractional.dump()), false},
        {"an entry without cancelled", QByteArray::fromStdString(withoutCancelled.dump()), false},
        {"not JSON", "[{", false},
        {"unreadable", QByteArray::fromStdString(UninstallHistoryEntry::listToJson({}).dump()), true},
    };
    const auto store = makeLegacyStore(50);
    for (const auto &testCase : cases) {
        write(paths.legacyUninstallFilePath, testCase.bytes);
        // The last case has well-formed bytes, so its failure comes from the refused read alone.
        // The set is replaced for each case, which keeps the refusal from the others.
        files->unreadable = testCase.unreadable ? QSet<QString>{paths.legacyUninstallFilePath} : QSet<QString>{};
        EXPECT_TRUE(awaited(store->load()).isEmpty()) << testCase.name;
        const auto appended = awaited(store->append(entryAt(9, "00000000-0000-4000-8000-000000000009")));
        ASSERT_FALSE(appended) << testCase.name;
        EXPECT_EQ(appended.error().kind, UninstallHistoryStoreError::Kind::damagedFile) << testCase.name;
        // The refusal has to come through the history interface as well, where its description
        // tells that the original was kept.
        const auto throughSink = awaited(store->append(uninstallEntry(), uninstallPlan(), std::nullopt, std::nullopt,
                                                       uninstallResults()));
        ASSERT_FALSE(throughSink);
        EXPECT_TRUE(throughSink.error().description().startsWith(
            QStringLiteral("旧版卸载记录损坏或无法读取，原文件已保留，未写入新记录：")));
        EXPECT_EQ(read(paths.legacyUninstallFilePath), testCase.bytes) << testCase.name;
    }
    // Covers all four cases and both ways of appending; the test's own writes do not enter this
    // count.
    EXPECT_EQ(files->writeCount, 0);
}

TEST_F(UninstallHistoryStoreTest, ReportsAFailedWrite)
{
    // The folder fails before there is a file, so the append reports notWritten with the system's
    // text for EIO and leaves nothing at the path.
    files->failFolders = true;
    const auto store = makeLegacyStore(50);
    const auto appended = awaited(store->append(uninstallEntry()));
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error(),
              (UninstallHistoryStoreError{UninstallHistoryStoreError::Kind::notWritten,
                                          SystemError::fromErrno(EIO).description}));
    EXPECT_FALSE(QFile::exists(paths.legacyUninstallFilePath));
}
