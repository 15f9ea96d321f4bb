/*
 * Builds files with unusual properties in a temporary folder and measures them with the same
 * system calls a scanner's results can be checked against. Errors are reported through the test
 * framework together with errno.
 */
#include "SpaceAnalysisScanTree.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct stat spaceScanTreeStatus(const QString &path)
{
    // Zeroed first, because a failed lstat is a non-fatal failure and the caller goes on with this
    // value; the allocated size then comes out as 0.
    struct stat status{};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString() << std::strerror(errno);
    return status;
}

} // namespace

// The folder is declared before the tree builder in the class, so it exists when its path is
// passed on.
SpaceAnalysisScanTree::SpaceAnalysisScanTree() : m_files(m_dir.path())
{
    EXPECT_TRUE(m_dir.isValid());
    EXPECT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0) << std::strerror(errno);
}

// The body runs before the members are destroyed, so the folder is still there when these files
// are unlinked.
SpaceAnalysisScanTree::~SpaceAnalysisScanTree()
{
    for (const QByteArray &file : m_namedFiles)
        ::unlink(file.constData());
}

SpaceAnalysisScope SpaceAnalysisScanTree::scope(const QString &relative, const QString &displayName) const
{
    // Without a slash lastIndexOf() gives -1 and the name starts at 0: "a/b" becomes "b", and "b"
    // stays "b".
    const QString name = displayName.isEmpty() ? relative.mid(relative.lastIndexOf(u'/') + 1) : displayName;
    return {name, path(relative), SpaceAnalysisScopeSource::chosenDirectory};
}

void SpaceAnalysisScanTree::sparseFile(const QString &relative, qint64 size)
{
    m_files.file(relative);
    const int descriptor = ::open(QFile::encodeName(path(relative)).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0) << std::strerror(errno);
    const QByteArray tail(4096, 's');
    // For a size of 1048576 the write starts at 1044480 and leaves a hole before it. The size must
    // be at least 4096, or the offset is negative and the write fails.
    EXPECT_EQ(::pwrite(descriptor, tail.constData(), std::size_t(tail.size()), size - tail.size()), tail.size());
    ::close(descriptor);
}

void SpaceAnalysisScanTree::fifo(const QString &relative)
{
    EXPECT_EQ(::mkfifo(QFile::encodeName(path(relative)).constData(), 0644), 0) << std::strerror(errno);
}

void SpaceAnalysisScanTree::fileNamed(const QString &folder, const QByteArray &name, const QByteArray &contents)
{
    // The name is appended as raw bytes, so one that is not valid text reaches the file system
    // unchanged.
    const QByteArray target = QFile::encodeName(path(folder)) + '/' + name;
    const int descriptor = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(descriptor, 0) << std::strerror(errno);
    // Recorded only once the exclusive open has succeeded, so the destructor does not unlink a
    // file that was there before.
    m_namedFiles.append(target);
    EXPECT_EQ(::write(descriptor, contents.constData(), std::size_t(contents.size())), contents.size());
    ::close(descriptor);
}

qint64 SpaceAnalysisScanTree::allocated(const QString &relative) const
{
    // Linux counts st_blocks in units of 512 bytes whatever the file system's block size: 8 blocks
    // are 4096 bytes.
    return qint64(spaceScanTreeStatus(path(relative)).st_blocks) * 512;
}

QString SpaceAnalysisScanTree::linkKey(const QString &relative) const
{
    const struct stat status = spaceScanTreeStatus(path(relative));
    // Hard links to one file share both numbers; the inode alone may repeat on another device.
    return QStringLiteral("%1:%2").arg(QString::number(quint64(status.st_dev)), QString::number(quint64(status.st_ino)));
}
