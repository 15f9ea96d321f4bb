/*
 * Exercises the JSON file that keeps the cleanup history, from its first creation to files that
 * cannot be read. The tests write or damage the file directly, call load and append on a store,
 * wait for the futures, and compare the bytes left on disk. The rule running through them is that
 * a file the store cannot read or decode loads as an empty list but makes append fail, and its
 * contents stay as they were.
 */
#include "CleanupHistoryStore.h"

#include "StoredFileHazards.h"
#include "TemporaryHome.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Keeps the event loop running for up to 10 seconds while the future completes. The check is an
// EXPECT because ASSERT cannot be used in a function that returns a value; after a timeout,
// result() still blocks until the future is done.
template <typename T> T awaited(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
    return future.result();
}

// The number drives the other values: entry(3) finishes at 08:00:03 UTC, has 10 + 3 = 13 requested
// items and 3 * 4096 = 12288 bytes, and counts as cancelled because 3 is odd. The id is random, so
// two calls with the same number give unequal entries; a test that compares must keep the entry it
// made.
CleanupHistoryEntry entry(int number)
{
    return {QUuid::createUuid(),
            QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(number),
            10 + number,
            number,
            1,
            qint64(number) * 4096,
            number % 2 == 1};
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The file is flushed and closed when it goes out of scope, so the store sees the full contents
// afterwards. A failed ASSERT leaves this helper but not the test that called it.
void write(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

class CleanupHistoryStoreTest : public testing::Test
{
protected:
    TemporaryHome home;
    // Initialised from home, so it has to be declared after it.
    QString path = CleanupHistoryStore::defaultFilePath(home.locations());
};

} // namespace

TEST_F(CleanupHistoryStoreTest, AppendingToAMissingFileCreatesItsFolderAndASortedPrettyArray)
{
    EXPECT_EQ(path, home.path() + u"/.local/share/Mirelune/cleanup-history.json");
    CleanupHistoryStore store(path);
    EXPECT_TRUE(awaited(store.load()).isEmpty());

    CleanupHistoryEntry first = entry(1);
    first.id = QUuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    // The extra 900 milliseconds show that the stored time is cut to whole seconds, not rounded:
    // 05:07:01.900 is written as 05:07:01Z.
    first.finishedAt = QDateTime(QDate(2026, 12, 14), QTime(5, 7, 1, 900), Qt::UTC);
    ASSERT_TRUE(awaited(store.append(first)));

    const QByteArray written = contentsOf(path);
    // Pins the exact bytes: two-space indent, keys in alphabetical order, an upper-case id without
    // braces, and no newline at the end.
    EXPECT_EQ(written, R"([
  {
    "cancelled": true,
    "failedCount": 1,
    "finishedAt": "2026-12-14T05:07:01Z",
    "id": "0F8FAD5B-D9CB-469F-A165-70867728950E",
    "movedBytes": 4096,
    "movedCount": 1,
    "requestedCount": 11
  }
])");
    // The fraction was lost on writing, so the expected entry must drop it as well before it can
    // equal the loaded one.
    first.finishedAt = QDateTime(QDate(2026, 12, 14), QTime(5, 7, 1), Qt::UTC);
    EXPECT_EQ(awaited(store.load()), QList<CleanupHistoryEntry>{first});
}

TEST_F(CleanupHistoryStoreTest, KeepsTheNewestEntriesFirstUpToItsLimit)
{
    CleanupHistoryStore store(path, 50);
    QList<CleanupHistoryEntry> stored;
    // Prepending puts entry(49) first and entry(0) last, the newest-first order that the store
    // keeps. The list is written straight to disk, which fills the file to its limit without 50
    // appends.
    for (int i = 0; i < 50; ++i)
        stored.prepend(entry(i));
    write(path, QByteArray::fromStdString(CleanupHistoryEntry::listToJson(stored).dump(2)));

    const CleanupHistoryEntry newest = entry(99);
    ASSERT_TRUE(awaited(store.append(newest)));
    const QList<CleanupHistoryEntry> loaded = awaited(store.load());
    ASSERT_EQ(loaded.size(), 50);
    EXPECT_EQ(loaded.first(), newest);
    // The new entry makes 51, one above the limit, so the oldest, entry(0), falls off and entries
    // 49 down to 1 follow the new one.
    EXPECT_EQ(loaded.mid(1), stored.mid(0, 49));

    // A limit of 0 is valid: the append succeeds, yet it leaves an empty array and drops the 50
    // entries stored before.
    CleanupHistoryStore none(path, 0);
    ASSERT_TRUE(awaited(none.append(entry(100))));
    EXPECT_EQ(contentsOf(path), "[]");
}

TEST_F(CleanupHistoryStoreTest, ADamagedFileReadsAsEmptyAndIsNeverReplaced)
{
    const QByteArray oneValid =
        QByteArray::fromStdString(CleanupHistoryEntry::listToJson({entry(1)}).dump(2));
    // Both edits rely on how entry(1) is written: its time ends in 08:00:01Z and, 1 being odd, its
    // cancelled flag is true. If either text changed, replace would find nothing and the contents
    // would stay valid.
    const QByteArray fractional = QByteArray(oneValid).replace("08:00:01Z", "08:00:01.250Z");
    const QByteArray withoutCancelled = QByteArray(oneValid).replace("\"cancelled\": true,", "");
    // Covers a fractional second, a missing field, a cut-off array, an object in place of the
    // array, and a file of zero bytes. The last one counts as damaged, unlike a file that does not
    // exist.
    const QByteArray damaged[] = {fractional, withoutCancelled, "[{", "{\"entries\": []}", ""};
    CleanupHistoryStore store(path);
    for (const QByteArray &contents : damaged) {
        write(path, contents);
        EXPECT_TRUE(awaited(store.load()).isEmpty()) << contents.toStdString();
        const auto appended = awaited(store.append(entry(2)));
        ASSERT_FALSE(appended) << contents.toStdString();
        EXPECT_EQ(appended.error().kind, CleanupHistoryStoreError::Kind::undecodableFile);
        EXPECT_TRUE(appended.error().description().startsWith(
            u"清理记录文件已损坏或无法解码，原文件已保留且未写入：" + path));
        EXPECT_EQ(contentsOf(path), contents);
    }
}

TEST_F(CleanupHistoryStoreTest, AnUnreadableFileIsLeftAsItIs)
{
    const QByteArray stored = QByteArray::fromStdString(CleanupHistoryEntry::listToJson({entry(1)}).dump(2));
    write(path, stored);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    // The hexadecimal digits are Qt's permission groups, each 7 meaning read, write and execute.
    // The folder is open to everyone, so the failure can come from the file's own permissions and
    // not from the way to it.
    ASSERT_TRUE(QFile::setPermissions(QFileInfo(path).path(), QFileDevice::Permissions(0x7777)));

    // Starts with an entry in it, so finding it empty later proves that load ran and returned
    // nothing.
    QList<CleanupHistoryEntry> loaded{entry(5)};
    // The outer optional tells an append that never ran from one that ran and failed.
    std::optional<std::expected<void, CleanupHistoryAppendError>> appended;
    UnprivilegedCall::run([&] {
        // The store's worker starts on this thread, so it reads as the ordinary user too.
        CleanupHistoryStore store(path);
        loaded = awaited(store.load());
        appended = awaited(store.append(entry(2), {}, std::nullopt, std::nullopt, {}));
    });
    // Access is given back before the contents are compared, as the file could otherwise stay
    // closed to an ordinary user.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_TRUE(loaded.isEmpty());
    ASSERT_TRUE(appended && !*appended);
    EXPECT_TRUE(
        appended->error().description().startsWith(u"清理记录文件无法读取，原文件已保留且未写入：" + path));
    EXPECT_EQ(contentsOf(path), stored);
}

// This append also takes a plan and an optional failure text, yet the loaded list equals the bare
// entry, so neither leaves a trace in what is read back.
TEST_F(CleanupHistoryStoreTest, TheSinksAppendKeepsOnlyTheSummaryAndReportsFailuresAsText)
{
    CleanupHistoryStore store(path);
    OperationPlan plan;
    plan.id = QUuid::createUuid();
    const CleanupHistoryEntry recorded = entry(3);
    ASSERT_TRUE(awaited(store.append(recorded, plan, std::nullopt, u"收据构建失败"_qs, {})));
    EXPECT_EQ(awaited(store.load()), QList<CleanupHistoryEntry>{recorded});

    // A file where the folder should be.
    write(home.path() + u"/blocked", "file");
    // The parent of this path is a regular file, so creating the folder must fail, and the error
    // names that folder rather than the history file.
    CleanupHistoryStore blocked(home.path() + u"/blocked/cleanup-history.json");
    const auto appended = awaited(blocked.append(recorded, plan, std::nullopt, std::nullopt, {}));
    ASSERT_FALSE(appended);
    EXPECT_TRUE(appended.error().description().startsWith(u"无法创建清理记录所在的文件夹：" + home.path() +
                                                          u"/blocked"))
        << appended.error().description().toStdString();
}

TEST_F(CleanupHistoryStoreTest, WhatStandsAtTheFilesPlaceWithoutBeingOneIsRefusedWithoutBlocking)
{
    using Hazard = StoredFileHazards::Kind;
    // Puts a second "movedCount" into the object. The compact dump has no space after colons,
    // which the search texts here and below depend on.
    const QByteArray duplicated =
        QByteArray::fromStdString(CleanupHistoryEntry::listToJson({entry(1)}).dump())
            .replace("\"movedCount\"", "\"movedCount\":3,\"movedCount\"");
    // 1e400 is valid JSON syntax but beyond the range of a double, whose largest value is about
    // 1.8e308.
    const QByteArray overflowing =
        QByteArray::fromStdString(CleanupHistoryEntry::listToJson({entry(1)}).dump())
            .replace("\"movedBytes\":4096", "\"movedBytes\":1e400");
    for (const QByteArray &contents : {duplicated, overflowing}) {
        write(path, contents);
        CleanupHistoryStore store(path);
        const auto appended = awaited(store.append(entry(2)));
        ASSERT_FALSE(appended) << contents.toStdString();
        EXPECT_EQ(appended.error().kind, CleanupHistoryStoreError::Kind::undecodableFile);
        EXPECT_EQ(contentsOf(path), contents);
    }
    // Opening a pipe for reading normally waits for a writer, and an endless device never reaches
    // its end, so a plain open and read could hang here. Both futures are started first and then
    // watched under the helper's time limit.
    for (const Hazard hazard : {Hazard::namedPipe, Hazard::endlessDevice}) {
        SCOPED_TRACE(StoredFileHazards::nameOf(hazard));
        StoredFileHazards::place(hazard, path);
        CleanupHistoryStore store(path);
        QFuture<QList<CleanupHistoryEntry>> load = store.load();
        QFuture<std::expected<void, CleanupHistoryStoreError>> append = store.append(entry(2));
        ASSERT_TRUE(StoredFileHazards::finishesWithoutHanging(
            [&] { return load.isFinished() && append.isFinished(); }, path));
        EXPECT_TRUE(load.result().isEmpty());
        ASSERT_FALSE(append.result());
        EXPECT_EQ(
            append.result().error().description(),
            u"清理记录文件无法读取，原文件已保留且未写入：%1（该位置不是普通文件，未读取）"_qs.arg(path));
        // lstat looks at the entry itself without following links. The pipe must still be a pipe
        // and the device case still a symbolic link, so neither was replaced by a new history
        // file.
        struct stat status;
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(hazard == Hazard::namedPipe ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode), true);
    }
}
