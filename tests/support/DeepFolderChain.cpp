/*
 * Builds and removes a chain of nested folders by stepping from one open folder descriptor to the
 * next, so no call names more than one level of the chain. The constructor hands the work to
 * make(), and the destructor walks down to the deepest folder and then back up, deleting as it
 * climbs.
 */
#include "DeepFolderChain.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int deepChainFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

DeepFolderChain::DeepFolderChain(QString folder, int levels, int filledLevels, qint64 fileBytes)
    : m_folder(std::move(folder)), m_levels(levels)
{
    // The gtest ASSERT and FAIL macros return from the function they stand in, which must return
    // void, so they can't be used in a constructor.
    make(filledLevels, fileBytes);
}

void DeepFolderChain::make(int filledLevels, qint64 fileBytes)
{
    const QByteArray contents(fileBytes, 'x');
    int parent = ::open(QFile::encodeName(m_folder).constData(), deepChainFolderFlags);
    ASSERT_GE(parent, 0) << m_folder.toStdString() << ": " << std::strerror(errno);
    for (int level = 1; level <= m_levels; ++level) {
        const bool made = ::mkdirat(parent, "d", 0755) == 0;
        const int child = made ? ::openat(parent, "d", deepChainFolderFlags) : -1;
        ::close(parent);
        ASSERT_GE(child, 0) << "level " << level << ": " << std::strerror(errno);
        parent = child;
        // With 3 levels and 1 filled, only the first "d" gets an "f"; the two below it hold no
        // file.
        if (level > filledLevels)
            continue;
        const int file = ::openat(parent, "f", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool written =
            file >= 0 && ::write(file, contents.constData(), std::size_t(contents.size())) == ssize_t(contents.size());
        if (file >= 0)
            ::close(file);
        if (!written) {
            ::close(parent);
            FAIL() << "file at level " << level << ": " << std::strerror(errno);
        }
    }
    ::close(parent);
}

DeepFolderChain::~DeepFolderChain()
{
    int folder = ::open(QFile::encodeName(m_folder).constData(), deepChainFolderFlags);
    if (folder < 0) {
        ADD_FAILURE() << m_folder.toStdString() << ": " << std::strerror(errno);
        return;
    }
    // Down to the deepest level made, then up again, removing each level's file and the folder below.
    int depth = 0;
    // Stops at the first level that can't be opened, so a chain that make() left shorter than
    // m_levels is still removed from its real depth.
    while (depth < m_levels) {
        const int child = ::openat(folder, "d", deepChainFolderFlags);
        if (child < 0)
            break;
        ::close(folder);
        folder = child;
        ++depth;
    }
    // A folder must be empty before AT_REMOVEDIR succeeds, hence deepest first.
    for (; depth > 0; --depth) {
        ::unlinkat(folder, "f", 0);
        const int parent = ::openat(folder, "..", deepChainFolderFlags);
        ::close(folder);
        if (parent < 0 || ::unlinkat(parent, "d", AT_REMOVEDIR) != 0) {
            ADD_FAILURE() << "removing level " << depth << ": " << std::strerror(errno);
            if (parent >= 0)
                ::close(parent);
            return;
        }
        folder = parent;
    }
    ::close(folder);
}
