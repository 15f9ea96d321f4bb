/*
 * Puts files that can trap a reader or writer at a path and checks later that they were left
 * alone. A placed row either becomes one of the special kinds or is written as plain bytes, and
 * its inode and mode are remembered for the later checks. These use lstat, so a link is judged as
 * itself and not by what it points to. Waiting for the code under test is bounded, so a blocked
 * reader becomes a test failure.
 */
#include "StoredFileHazards.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoredFileHazards {

namespace {

// In milliseconds. A failing wait uses it twice, so it can last two minutes.
constexpr int generousMs = 60000;

} // namespace

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::namedPipe:
        return "named pipe";
    case Kind::endlessDevice:
        return "link to /dev/zero";
    case Kind::outsideLink:
        return "link to an outside file";
    case Kind::sparseGiant:
        return "2 GB sparse file";
    }
    return "";
}

QString outsideTargetOf(const QString &path)
{
    const QFileInfo info(path);
    // For "/a/b/doc.json" this gives "/a/outside-doc.json". It depends on the path alone, so
    // placing and checking find the same file without storing its name.
    return QFileInfo(info.path()).path() + u"/outside-" + info.fileName();
}

QByteArray outsideBytes()
{
    return QByteArrayLiteral("{\"outside\": true}\n");
}

QList<Row> documentHazards()
{
    // A row uses its hazard or its bytes, never both: when a hazard is set, the bytes are ignored.
    return {
        {"named pipe", {}, Kind::namedPipe, {}},
        {"link to /dev/zero", {}, Kind::endlessDevice, {}},
        {"link to an outside file", {}, Kind::outsideLink, {}},
        {"2 GB sparse file", {}, Kind::sparseGiant, {}},
        {"duplicate keys", R"({"formatVersion":1,"formatVersion":1})", std::nullopt, {}},
        {"1e400", R"({"formatVersion":1e400})", std::nullopt, {}},
        {"truncated", R"({"formatVersion":1,"cp)", std::nullopt, {}},
    };
}

void place(Kind kind, const QString &path)
{
    // The old entry is unlinked first because mkfifo and symlink fail on an existing path, and
    // opening a leftover pipe or link for writing would block or write through it. The result is
    // not checked, as there is often nothing to remove.
    const QByteArray encoded = QFile::encodeName(path);
    ::unlink(encoded.constData());
    switch (kind) {
    case Kind::namedPipe:
        ASSERT_EQ(::mkfifo(encoded.constData(), 0600), 0) << path.toStdString();
        break;
    case Kind::endlessDevice:
        ASSERT_EQ(::symlink("/dev/zero", encoded.constData()), 0) << path.toStdString();
        break;
    case Kind::outsideLink: {
        QFile target(outsideTargetOf(path));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            << target.fileName().toStdString();
        target.write(outsideBytes());
        target.close();
        ASSERT_EQ(::symlink(QFile::encodeName(target.fileName()).constData(), encoded.constData()), 0);
        break;
    }
    case Kind::sparseGiant: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        // The cast keeps the shift out of 32-bit range: 2 << 30 is 2147483648, one more than a
        // signed 32-bit integer holds. Growing a file this way writes no data.
        ASSERT_TRUE(file.resize(qint64(2) << 30));
        break;
    }
    }
}

Placed::Placed(const Row &row, QString path) : m_row(row), m_path(std::move(path))
{
    QDir().mkpath(QFileInfo(m_path).path());
    if (row.hazard) {
        place(*row.hazard, m_path);
    } else {
        // The file closes at the end of this block, which flushes the bytes before anyone reads
        // them.
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << m_path.toStdString();
        file.write(row.bytes);
    }
    struct stat status;
    EXPECT_EQ(::lstat(QFile::encodeName(m_path).constData(), &status), 0) << m_path.toStdString();
    m_inode = status.st_ino;
    m_mode = status.st_mode;
}

void Placed::expectUntouched() const
{
    expectMovedTo(m_path);
}

void Placed::expectMovedTo(const QString &path) const
{
    struct stat status;
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // Renaming a new file over the path changes the inode, but writing in place keeps it, which is
    // why plain rows have their bytes compared as well.
    EXPECT_EQ(status.st_ino, m_inode) << "not the original entry: " << path.toStdString();
    EXPECT_EQ(status.st_mode, m_mode) << "not the original entry: " << path.toStdString();
    // Hazards are not opened here: a pipe would block the test itself and /dev/zero has no end to
    // read to.
    if (!m_row.hazard) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), m_row.bytes);
    }
}

void Placed::expectOutsideUntouched() const
{
    // An empty optional is unequal to every kind, so plain rows return here too.
    if (m_row.hazard != Kind::outsideLink)
        return;
    QFile target(outsideTargetOf(m_path));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), outsideBytes()) << "written through the link";
}

bool finishesWithoutHanging(const std::function<bool()> &finished, const QString &pipePath)
{
    // qWaitFor() processes events between polls, so the condition may depend on work queued to
    // this thread.
    if (QTest::qWaitFor(finished, generousMs))
        return true;
    // This failure does not leave the function, so the blocked reader can still be released below.
    ADD_FAILURE() << "still waiting after " << generousMs / 1000 << " s: the reader blocks";
    if (!pipePath.isEmpty()) {
        // With O_NONBLOCK the open fails at once if no reader has the pipe open. If one is blocked
        // in open(), both opens succeed, and closing the writer gives that reader end of file.
        const int writer = ::open(QFile::encodeName(pipePath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    (void)QTest::qWaitFor(finished, generousMs);
    // Still false if the second wait succeeded, since the reader finished only because it was
    // released.
    return false;
}

} // namespace StoredFileHazards
