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

constexpr int generousMs = 60000;

} // namespace

const char *nameOf(Kind kind)
{
    return kind == Kind::namedPipe ? "named pipe" : "link to /dev/zero";
}

void place(Kind kind, const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    ::unlink(encoded.constData());
    if (kind == Kind::namedPipe)
        ASSERT_EQ(::mkfifo(encoded.constData(), 0600), 0) << path.toStdString();
    else
        ASSERT_EQ(::symlink("/dev/zero", encoded.constData()), 0) << path.toStdString();
}

Placed::Placed(const Row &row, QString path) : m_row(row), m_path(std::move(path))
{
    QDir().mkpath(QFileInfo(m_path).path());
    if (row.hazard) {
        place(*row.hazard, m_path);
    } else {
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
    struct stat status;
    ASSERT_EQ(::lstat(QFile::encodeName(m_path).constData(), &status), 0) << m_path.toStdString();
    EXPECT_EQ(status.st_ino, m_inode) << "replaced";
    EXPECT_EQ(status.st_mode, m_mode) << "replaced";
    if (!m_row.hazard) {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), m_row.bytes);
    }
}

bool finishesWithoutHanging(const std::function<bool()> &finished, const QString &pipePath)
{
    if (QTest::qWaitFor(finished, generousMs))
        return true;
    ADD_FAILURE() << "still waiting after " << generousMs / 1000 << " s: the reader blocks";
    if (!pipePath.isEmpty()) {
        const int writer = ::open(QFile::encodeName(pipePath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    (void)QTest::qWaitFor(finished, generousMs);
    return false;
}

} // namespace StoredFileHazards
