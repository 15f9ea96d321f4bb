/*
 * Checks how settings are converted, kept on disk and rescued from a bad file. The in-memory store
 * shows what a value of one type answers when asked for as another, and the file store is checked
 * through its raw JSON and through a second instance on the same path. Content that cannot be used
 * is moved aside and a new file begun, while a file that may not be read stays in place and
 * changes live in memory alone. The tests tell these outcomes apart by setAsidePath and
 * writesThrough.
 */
#include "FileKeyValueStore.h"
#include "InMemoryKeyValueStore.h"
#include "JsonSettingsFormat.h"

#include "StoredFileHazards.h"
#include "TemporaryHome.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

// A number counts as true when it is not zero, and a string by its text: "YES", "  true" and
// "-007" are true, "no" and "000" are not. Integers come only from stored numbers without a
// fraction, so 6.0 gives 6 while 0.5, true and "-007" give none.
TEST(KeyValueStore, ReadsValuesTheWayTheDefaultsSystemDoes)
{
    InMemoryKeyValueStore store({
        {QStringLiteral("bool.true"), true},
        {QStringLiteral("bool.false"), false},
        {QStringLiteral("int.zero"), 0},
        {QStringLiteral("int.seven"), 7},
        {QStringLiteral("double.half"), 0.5},
        {QStringLiteral("double.whole"), 6.0},
        {QStringLiteral("string.yes"), QStringLiteral("YES")},
        {QStringLiteral("string.true"), QStringLiteral("  true")},
        {QStringLiteral("string.number"), QStringLiteral("-007")},
        {QStringLiteral("string.no"), QStringLiteral("no")},
        {QStringLiteral("string.zero"), QStringLiteral("000")},
        {QStringLiteral("list"), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("mixed"), QVariantList{QStringLiteral("a"), 1}},
    });

    // An empty asInteger means no integer at all, which is not the same as 0: int.zero gives 0,
    // bool.false gives nothing.
    struct Case { const char *key; bool asBool; std::optional<qint64> asInteger; };
    const Case cases[] = {
        {"bool.true", true, std::nullopt},   {"bool.false", false, std::nullopt},
        {"int.zero", false, 0},              {"int.seven", true, 7},
        {"double.half", true, std::nullopt}, {"double.whole", true, 6},
        {"string.yes", true, std::nullopt},  {"string.true", true, std::nullopt},
        {"string.number", true, std::nullopt}, {"string.no", false, std::nullopt},
        {"string.zero", false, std::nullopt}, {"list", false, std::nullopt},
        {"absent", false, std::nullopt},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(store.boolValue(key), c.asBool) << c.key;
        EXPECT_EQ(store.integerValue(key), c.asInteger) << c.key;
    }
    EXPECT_EQ(store.stringValue(QStringLiteral("string.no")), u"no");
    EXPECT_FALSE(store.stringValue(QStringLiteral("int.seven")));
    EXPECT_EQ(store.stringListValue(QStringLiteral("list")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // One element that is not a string spoils the whole list; it is not cut down to the strings in
    // it.
    EXPECT_FALSE(store.stringListValue(QStringLiteral("mixed")));
}

TEST(FileKeyValueStore, KeepsTypesAcrossInstancesInAJsonFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/Mirelune/defaults.json";
    {
        // The block ends this store before the file is looked at, so the checks below rest on what
        // reached the disk. The Mirelune folder does not exist yet and has to be created on the
        // way.
        FileKeyValueStore store(path);
        store.set(QStringLiteral("settings.flag"), false);
        store.set(QStringLiteral("settings.count"), 6);
        store.set(QStringLiteral("settings.choice"), QStringLiteral("thirtySeconds"));
        store.set(QStringLiteral("settings.kinds"), QStringList{QStringLiteral("battery")});
        store.set(QStringLiteral("settings.gone"), 1);
        store.remove(QStringLiteral("settings.gone"));
    }
    // Written through at once, as one JSON object.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    // The type is checked in the file itself, since a stored 0 would also read back as false.
    EXPECT_TRUE(json.value(QStringLiteral("settings.flag")).isBool());
    EXPECT_EQ(json.value(QStringLiteral("settings.count")).toInt(), 6);
    EXPECT_FALSE(json.contains(QStringLiteral("settings.gone")));

    FileKeyValueStore reopened(path);
    EXPECT_EQ(reopened.object(QStringLiteral("settings.flag"))->typeId(), QMetaType::Bool);
    // An absent key reads as false too, so only contains shows that the false was really stored.
    EXPECT_TRUE(reopened.contains(QStringLiteral("settings.flag")));
    EXPECT_FALSE(reopened.boolValue(QStringLiteral("settings.flag")));
    EXPECT_EQ(reopened.integerValue(QStringLiteral("settings.count")), 6);
    EXPECT_EQ(reopened.stringValue(QStringLiteral("settings.choice")), u"thirtySeconds");
    EXPECT_EQ(reopened.stringListValue(QStringLiteral("settings.kinds")), QStringList{QStringLiteral("battery")});
    EXPECT_FALSE(reopened.contains(QStringLiteral("settings.gone")));
}

TEST(FileKeyValueStore, LiveFileLivesInTheConfigurationFolder)
{
    // Has to be in place before the path is asked for, because the expected path lies under this
    // home.
    TemporaryHome home;
    EXPECT_EQ(FileKeyValueStore::defaultFilePath(), home.path() + u"/.config/Mirelune/defaults.json");
}

namespace {

// A file that cannot be opened gives empty bytes, so comparing it with a non-empty original fails
// instead of passing unnoticed.
QByteArray keyValueStoreFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders and replaces earlier content. QFile closes when it leaves scope, so
// the bytes are written out by the time a store opens the path.
void writeKeyValueStoreFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(FileKeyValueStore, MovesAnUnparsableFileAsideOnceAndBeginsANewOne)
{
    // Not JSON at all, JSON cut off before its end, and valid JSON whose top value is an array
    // instead of an object. QByteArrayLiteral takes its length from the literal, so the leading
    // NUL byte is kept.
    const QByteArray cases[] = {
        QByteArrayLiteral("\x00\x01garbage{"),
        QByteArrayLiteral("{\"settings.autoRefreshDashboard\": false,"),
        QByteArrayLiteral("[\"settings.autoRefreshDashboard\"]"),
    };
    for (const QByteArray &original : cases) {
        // A new folder for each case, so the count of two files below is exact.
        QTemporaryDir dir;
        const QString path = dir.path() + u"/Mirelune/defaults.json";
        writeKeyValueStoreFile(path, original);
        {
            FileKeyValueStore store(path);
            EXPECT_TRUE(store.writesThrough());
            ASSERT_TRUE(store.setAsidePath().has_value()) << original.toStdString();
            // Nothing is salvaged from the damaged text, even where the key can be read in it.
            EXPECT_FALSE(store.contains(QStringLiteral("settings.autoRefreshDashboard")));
            store.set(QStringLiteral("settings.measurementConcurrency"), 6);
        }
        const QStringList beside = QDir(dir.path() + u"/Mirelune").entryList(QDir::Files, QDir::Name);
        ASSERT_EQ(beside.size(), 2) << beside.join(u' ').toStdString();
        // Sorted by name, "defaults-damaged-" comes before "defaults.json" because '-' sorts
        // before '.', so the first entry is the file set aside.
        const QString setAside = dir.path() + u"/Mirelune/" + beside.first();
        EXPECT_TRUE(beside.first().startsWith(u"defaults-damaged-")) << beside.first().toStdString();
        EXPECT_TRUE(beside.first().endsWith(u".json"));
        EXPECT_EQ(keyValueStoreFileBytes(setAside), original);

        // The new file holds the change, and the next start reads it without moving anything.
        const QJsonObject json = QJsonDocument::fromJson(keyValueStoreFileBytes(path)).object();
        EXPECT_EQ(json.value(QStringLiteral("settings.measurementConcurrency")).toInt(), 6);
        FileKeyValueStore reopened(path);
        EXPECT_FALSE(reopened.setAsidePath().has_value());
        EXPECT_EQ(reopened.integerValue(QStringLiteral("settings.measurementConcurrency")), 6);
        EXPECT_EQ(QDir(dir.path() + u"/Mirelune").entryList(QDir::Files).size(), 2);
    }
}

TEST(FileKeyValueStore, TwoDamagedFilesInOneSecondKeepBothOriginals)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/defaults.json";
    QStringList setAside;
    // Both rounds use the same path in quick succession, so a name built from the second alone
    // could come out the same twice.
    for (const QByteArray &original : {QByteArrayLiteral("first{"), QByteArrayLiteral("second{")}) {
        writeKeyValueStoreFile(path, original);
        FileKeyValueStore store(path);
        ASSERT_TRUE(store.setAsidePath().has_value());
        EXPECT_EQ(keyValueStoreFileBytes(*store.setAsidePath()), original);
        setAside.append(*store.setAsidePath());
    }
    EXPECT_NE(setAside[0], setAside[1]);
    // Read again after the second round, because a second move to the same name would have
    // replaced this copy.
    EXPECT_EQ(keyValueStoreFileBytes(setAside[0]), QByteArrayLiteral("first{"));
}

TEST(FileKeyValueStore, LeavesAnUnreadableFileByteForByteAndKeepsChangesInMemory)
{
    QTemporaryDir dir;
    // An ordinary user may enter the folder but not read the file.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString path = dir.path() + u"/defaults.json";
    const QByteArray original = QByteArrayLiteral("{\"settings.measurementConcurrency\": 2}");
    writeKeyValueStoreFile(path, original);
    // Takes the right to read even from the owner. The superuser is not held back by permission
    // bits, which is why the store runs inside UnprivilegedCall.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));

    UnprivilegedCall::run([&] {
        FileKeyValueStore store(path);
        EXPECT_FALSE(store.writesThrough());
        EXPECT_FALSE(store.setAsidePath().has_value());
        EXPECT_FALSE(store.contains(QStringLiteral("settings.measurementConcurrency")));
        store.set(QStringLiteral("settings.measurementConcurrency"), 6);
        EXPECT_EQ(store.integerValue(QStringLiteral("settings.measurementConcurrency")), 6);
        store.remove(QStringLiteral("settings.measurementConcurrency"));
        EXPECT_FALSE(store.contains(QStringLiteral("settings.measurementConcurrency")));
        // One change is still standing when the store is destroyed, so a late write would show in
        // the byte comparison below.
        store.set(QStringLiteral("settings.autoRefreshDashboard"), false);
    });

    // Without the rights back, an ordinary user's read would give empty bytes and the comparison
    // would fail for the wrong reason.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(keyValueStoreFileBytes(path), original);
    // Nothing was set aside and no new file was begun beside the original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("defaults.json")});
}

// Numbers keep what they say or the file is refused: a whole number beyond every stored integer is
// never rounded into a neighbour.
TEST(JsonSettingsFormat, WholeNumbersBeyondTheStoredIntegersAreRefused)
{
    // An empty value means that the whole text is refused, also when the number sits inside a
    // list. The first row is 2^63 - 1, which a double would round to 2^63, so it passes only if
    // its digits are read as an integer. One more is already too large, and -1e19 lies below the
    // smallest value, about -9.22e18.
    const struct
    {
        const char *json;
        std::optional<QVariant> value;
    } table[]{
        {R"({"n": 9223372036854775807})", QVariant(qlonglong(9223372036854775807LL))},
        {R"({"n": -9223372036854775808})", QVariant(qlonglong(std::numeric_limits<qlonglong>::min()))},
        {R"({"n": 6.0})", QVariant(qlonglong(6))},
        {R"({"n": 0.5})", QVariant(0.5)},
        {R"({"n": 9223372036854775808})", std::nullopt},
        {R"({"n": 18446744073709551616})", std::nullopt},
        {R"({"n": -1e19})", std::nullopt},
        {R"({"n": [1, 18446744073709551616]})", std::nullopt},
    };
    for (const auto &row : table) {
        const std::expected<QVariantMap, QString> parsed = JsonSettingsFormat::parse(row.json);
        // Must be fatal: the lines below dereference parsed whenever the row has a value.
        ASSERT_EQ(parsed.has_value(), row.value.has_value()) << row.json;
        if (row.value) {
            EXPECT_EQ(parsed->value(QStringLiteral("n")), *row.value) << row.json;
            // QVariant compares numbers across types, so 6 equals 6.0 and the type needs a check
            // of its own.
            EXPECT_EQ(parsed->value(QStringLiteral("n")).typeId(), row.value->typeId()) << row.json;
        }
    }
}

// Whatever stands at the file's place and cannot be used is moved aside whole, promptly, and a new
// regular file is begun; nothing outside is written.
TEST(FileKeyValueStore, HazardsAtTheFilesPlaceAreMovedAsideWithoutHanging)
{
    QList<StoredFileHazards::Row> rows = StoredFileHazards::documentHazards();
    // Well-formed JSON, but the number is 2^64, which the format refuses; the store has to treat
    // that like any other damage.
    rows.append({"a number no setting holds",
                 R"({"settings.measurementConcurrency": 18446744073709551616})",
                 std::nullopt,
                 {}});
    for (const StoredFileHazards::Row &row : rows) {
        QTemporaryDir dir;
        const QString path = dir.path() + u"/Mirelune/defaults.json";
        // Set up before the store is built, so that the store meets the hazard on its first look
        // at the path.
        const StoredFileHazards::Placed placed(row, path);
        QElapsedTimer timer;
        timer.start();
        FileKeyValueStore store(path);
        // Only the constructor is timed, since that is where the store deals with what stands at
        // the path.
        EXPECT_LT(timer.elapsed(), 2000) << row.name;
        EXPECT_TRUE(store.writesThrough()) << row.name;
        ASSERT_TRUE(store.setAsidePath().has_value()) << row.name;
        placed.expectMovedTo(*store.setAsidePath());
        store.set(QStringLiteral("settings.measurementConcurrency"), 6);
        // Checked after the set, because a write is what would reach outside through a link left
        // at the path.
        placed.expectOutsideUntouched();
        // isFile follows symbolic links, so a link to a regular file would satisfy it; isSymLink
        // rules that out.
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << row.name;
        // A second instance reads the value while the first is still alive, so it was written by
        // set and not on destruction.
        EXPECT_EQ(FileKeyValueStore(path).integerValue(QStringLiteral("settings.measurementConcurrency")), 6)
            << row.name;
    }
}
