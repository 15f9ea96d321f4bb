/*
 * Creates files, folders, links and sockets under one root through chained calls, each returning
 * the builder. path() turns a relative name into an absolute one, and makeParent() prepares its
 * folder before an entry is created. Errors are recorded with EXPECT, so a chain runs on after a
 * failure. Order matters: an entry must exist before mode(), modified() or hardLink() names it.
 */
#include "FileTreeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

FileTreeBuilder::FileTreeBuilder(QString root) : m_root(std::move(root))
{
    EXPECT_TRUE(QDir().mkpath(m_root)) << m_root.toStdString();
}

QString FileTreeBuilder::path(const QString &relative) const
{
    // An empty name means the root itself, so directory(""), mode("") and modified("") act on the
    // root.
    return relative.isEmpty() ? m_root : m_root + u'/' + relative;
}

void FileTreeBuilder::makeParent(const QString &absolute)
{
    EXPECT_TRUE(QDir().mkpath(QFileInfo(absolute).path()));
}

FileTreeBuilder &FileTreeBuilder::directory(const QString &relative)
{
    EXPECT_TRUE(QDir().mkpath(path(relative))) << relative.toStdString();
    return *this;
}

FileTreeBuilder &FileTreeBuilder::file(const QString &relative, const QByteArray &contents)
{
    const QString absolute = path(relative);
    makeParent(absolute);
    QFile out(absolute);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << absolute.toStdString();
    EXPECT_EQ(out.write(contents), contents.size());
    return *this;
}

FileTreeBuilder &FileTreeBuilder::fileOfSize(const QString &relative, qint64 size)
{
    return file(relative, QByteArray(size, 'x'));
}

// O_EXCL makes this fail on an existing file, where file() would replace the contents. `size` must
// be above 0, since posix_fallocate refuses a length of 0.
FileTreeBuilder &FileTreeBuilder::allocatedFile(const QString &relative, qint64 size)
{
    const QString absolute = path(relative);
    makeParent(absolute);
    const int descriptor =
        ::open(QFile::encodeName(absolute).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    EXPECT_GE(descriptor, 0) << std::strerror(errno);
    if (descriptor >= 0) {
        // posix_fallocate returns its error number and does not set errno.
        EXPECT_EQ(::posix_fallocate(descriptor, 0, off_t(size)), 0);
        ::close(descriptor);
    }
    return *this;
}

// The target is stored as given: it may be missing, and a relative one resolves from the link's
// folder, not from the root.
FileTreeBuilder &FileTreeBuilder::symlink(const QString &relative, const QString &target)
{
    const QString absolute = path(relative);
    makeParent(absolute);
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(absolute).constData()), 0)
        << std::strerror(errno);
    return *this;
}

FileTreeBuilder &FileTreeBuilder::socket(const QString &relative)
{
    const QString absolute = path(relative);
    makeParent(absolute);
    const QByteArray encoded = QFile::encodeName(absolute);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(std::size_t(encoded.size()), sizeof address.sun_path)
        << "too long for a socket: " << encoded.toStdString();
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // EXPECT_LT above does not stop the method, so this check is what keeps the copy below inside
    // sun_path. The size must be strictly less, because the zeroed address has to keep a final
    // NUL.
    if (descriptor < 0 || std::size_t(encoded.size()) >= sizeof address.sun_path) {
        ADD_FAILURE() << std::strerror(errno);
        return *this;
    }
    std::memcpy(address.sun_path, encoded.constData(), std::size_t(encoded.size()));
    // bind() creates the socket file, and closing the descriptor does not remove it.
    EXPECT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0)
        << std::strerror(errno);
    ::close(descriptor);
    return *this;
}

FileTreeBuilder &FileTreeBuilder::hardLink(const QString &relative, const QString &existingRelative)
{
    const QString absolute = path(relative);
    makeParent(absolute);
    EXPECT_EQ(::link(QFile::encodeName(path(existingRelative)).constData(),
                     QFile::encodeName(absolute).constData()),
              0)
        << std::strerror(errno);
    return *this;
}

// chmod ignores the umask and follows links. Take write permission from a folder only after
// filling it.
FileTreeBuilder &FileTreeBuilder::mode(const QString &relative, mode_t mode)
{
    EXPECT_EQ(::chmod(QFile::encodeName(path(relative)).constData(), mode), 0) << std::strerror(errno);
    return *this;
}

FileTreeBuilder &FileTreeBuilder::modified(const QString &relative, const QDateTime &time)
{
    // 1,700,000,000,250 ms becomes 1,700,000,000 s and 250,000,000 ns, for both access and
    // modification time. A link's own time is set, not its target's. Date a folder last, as adding
    // entries changes its time.
    const qint64 ms = time.toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = ms / 1000;
    times[0].tv_nsec = (ms % 1000) * 1000000;
    times[1] = times[0];
    EXPECT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path(relative)).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << std::strerror(errno);
    return *this;
}
