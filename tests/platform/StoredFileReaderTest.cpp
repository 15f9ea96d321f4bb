/*
 * Exercises reading a stored file whole, with an optional byte limit, against real files in a
 * temporary folder. A read yields either the bytes or a SystemError, and the tests tell two sorts
 * of error apart: the reader's own refusals, under its own domain, and system failures that keep
 * their errno. Hazards such as a named pipe are read on a second thread, so a read that blocks
 * shows up as a failed assertion. The last test counts the descriptors left open after success and
 * refusal alike.
 */
#include "StoredFileReader.h"

#include "FileTreeBuilder.h"
#include "OpenDescriptors.h"
#include "StoredFileHazards.h"
#include "UnprivilegedCall.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <future>

namespace {

using StoredFileReaderHazard = StoredFileHazards::Kind;
using StoredFileReaderRefusal = StoredFileReader::Refusal;

class StoredFileReaderTest : public testing::Test
{
protected:
    // Declared before the tree because members are initialised in order and the tree's initialiser
    // uses this folder's path.
    QTemporaryDir folder;
    FileTreeBuilder tree{folder.path()};
};

// Compares the domain as well as the code: a refusal's number could equal some errno value, and
// only the domain tells which meaning applies.
bool isStoredFileRefusal(const SystemError &error, StoredFileReaderRefusal refusal)
{
    return error.domain == StoredFileReader::errorDomain() && error.code == qint64(refusal);
}

} // namespace

TEST_F(StoredFileReaderTest, ReadsARegularFileWholeAlsoThroughALink)
{
    const QByteArray document = R"({"schemaVersion": 1, "rules": []})";
    tree.file(QStringLiteral("ignore-rules.json"), document)
        .symlink(QStringLiteral("linked.json"), tree.path(QStringLiteral("ignore-rules.json")))
        .file(QStringLiteral("empty.json"));
    // An expected equals a plain value only when it holds one, so these comparisons also prove
    // success. An empty file counts as a successful read of no bytes, not as an error.
    EXPECT_EQ(StoredFileReader::read(tree.path(QStringLiteral("ignore-rules.json"))), document);
    EXPECT_EQ(StoredFileReader::read(tree.path(QStringLiteral("linked.json"))), document);
    EXPECT_EQ(StoredFileReader::read(tree.path(QStringLiteral("empty.json"))), QByteArray());
}

TEST_F(StoredFileReaderTest, WhatIsNoRegularFileIsRefusedWithoutBlockingOrFillingMemory)
{
    tree.directory(QStringLiteral("folder.json"));
    for (const StoredFileReaderHazard hazard :
         {StoredFileReaderHazard::namedPipe, StoredFileReaderHazard::endlessDevice}) {
        SCOPED_TRACE(StoredFileHazards::nameOf(hazard));
        const QString path = tree.path(QStringLiteral("operation-history.json"));
        StoredFileHazards::place(hazard, path);
        // The path is captured by value, so the other thread does not depend on this loop's
        // variable.
        auto read = std::async(std::launch::async, [path] { return StoredFileReader::read(path); });
        // Polls with a zero wait, so the check itself never blocks on the read. It has to pass
        // before get(), which would wait without limit for a read that is stuck.
        ASSERT_TRUE(StoredFileHazards::finishesWithoutHanging(
            [&] { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, path));
        const auto result = read.get();
        ASSERT_FALSE(result);
        EXPECT_TRUE(isStoredFileRefusal(result.error(), StoredFileReaderRefusal::notRegularFile))
            << result.error().description.toStdString();
        EXPECT_EQ(result.error().description, QStringLiteral("该位置不是普通文件，未读取"));
    }
    // A folder is not reported with the reader's own notRegularFile refusal but as the system
    // error EISDIR.
    const auto folderRead = StoredFileReader::read(tree.path(QStringLiteral("folder.json")));
    ASSERT_FALSE(folderRead);
    EXPECT_EQ(folderRead.error().posixCode(), EISDIR);
}

TEST_F(StoredFileReaderTest, AFileBeyondTheLimitIsRefusedUnread)
{
    // The limit is inclusive: with a limit of 64, a file of 64 bytes is read and one of 65 is
    // refused.
    tree.file(QStringLiteral("at-limit.json"), QByteArray(64, 'x'))
        .file(QStringLiteral("beyond.json"), QByteArray(65, 'x'));
    EXPECT_EQ(StoredFileReader::read(tree.path(QStringLiteral("at-limit.json")), 64), QByteArray(64, 'x'));
    const auto beyond = StoredFileReader::read(tree.path(QStringLiteral("beyond.json")), 64);
    ASSERT_FALSE(beyond);
    EXPECT_TRUE(isStoredFileRefusal(beyond.error(), StoredFileReaderRefusal::tooLarge));
    EXPECT_EQ(beyond.error().description, QStringLiteral("文件超过 64 字节的读取上限，未读取"));

    // A sparse file past the standard limit costs nothing to refuse: it is never read.
    const QString sparse = tree.path(QStringLiteral("sparse.json"));
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past the standard limit is the smallest size that must be refused. The read below
    // passes no limit, so the default applies.
    ASSERT_TRUE(file.resize(StoredFileReader::standardByteLimit + 1));
    file.close();
    const auto huge = StoredFileReader::read(sparse);
    ASSERT_FALSE(huge);
    EXPECT_TRUE(isStoredFileRefusal(huge.error(), StoredFileReaderRefusal::tooLarge));
}

TEST_F(StoredFileReaderTest, SystemErrorsKeepTheirErrno)
{
    tree.file(QStringLiteral("private.json"), "{}").mode(QStringLiteral("private.json"), 0600);
    const auto missing = StoredFileReader::read(tree.path(QStringLiteral("missing.json")));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().posixCode(), ENOENT);
    // Stays empty until the callback has run, which lets the assertion below tell a call that
    // never happened from a read that was denied.
    std::optional<std::expected<QByteArray, SystemError>> denied;
    UnprivilegedCall::run(
        [&] { denied = StoredFileReader::read(tree.path(QStringLiteral("private.json"))); });
    ASSERT_TRUE(denied && !*denied);
    EXPECT_EQ(denied->error().posixCode(), EACCES);
}

TEST_F(StoredFileReaderTest, NothingIsLeftOpenWhateverTheOutcome)
{
    tree.file(QStringLiteral("history.json"), "[]").file(QStringLiteral("large.json"), QByteArray(65, 'x'));
    StoredFileHazards::place(StoredFileReaderHazard::namedPipe, tree.path(QStringLiteral("pipe.json")));
    // One success, one refusal for size and one for file type: each leaves the reader by a
    // different way, and the count at the end covers them together.
    ASSERT_TRUE(StoredFileReader::read(tree.path(QStringLiteral("history.json"))));
    ASSERT_FALSE(StoredFileReader::read(tree.path(QStringLiteral("large.json")), 64));
    ASSERT_FALSE(StoredFileReader::read(tree.path(QStringLiteral("pipe.json"))));
    EXPECT_EQ(descriptorsOpenOn(tree.root(), true), 0);
}
