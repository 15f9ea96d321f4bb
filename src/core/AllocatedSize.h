#pragma once

#include <QtGlobal>

#include <algorithm>
#include <sys/stat.h>

// Space a regular file takes on disk: its block count times 512 when the file system reports blocks,
// else its logical size (a file whose data lives inside its inode); never below 0. Every link of a
// hard-linked file counts in full wherever it is met. Pure; any thread.
namespace AllocatedSize {

inline qint64 of(const struct stat &status)
{
    const qint64 bytes = status.st_blocks >= 1 ? qint64(status.st_blocks) * 512 : qint64(status.st_size);
    return std::max<qint64>(bytes, 0);
}

} // namespace AllocatedSize
