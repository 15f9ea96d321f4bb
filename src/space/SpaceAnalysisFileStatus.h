#pragma once

#include <QtGlobal>

#include <cstddef>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

// How the space-analysis scan reads the file system: folders are opened relative to their parent's
// descriptor, never through a link, never for writing; every status is read relative to the open
// folder without following a link or triggering an automount.
namespace SpaceAnalysisFileStatus {

inline constexpr int folderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
inline constexpr int statusFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;

// Reading a folder looks at the cancellation before its first entry and again every this many
// entries: a few milliseconds of status reads, so that a folder of any size answers a cancellation
// at once.
inline constexpr std::size_t entriesBetweenCancellationLooks = 1024;

// Space the item occupies: its 512-byte blocks, held at the 64-bit limit rather than wrapped.
inline qint64 allocatedBytes(const struct stat &status)
{
    constexpr qint64 blockSize = 512;
    const qint64 blocks = qint64(status.st_blocks);
    if (blocks <= 0)
        return 0;
    if (blocks > std::numeric_limits<qint64>::max() / blockSize)
        return std::numeric_limits<qint64>::max();
    return blocks * blockSize;
}

} // namespace SpaceAnalysisFileStatus
