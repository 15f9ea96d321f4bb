#pragma once

#include <QtGlobal>

#include <sys/stat.h>

// Which version of a stored file is on disk: the file (device and inode), its size, and its
// modification and status-change times. Any write to the file, and any change of its times, moves
// the status-change time, which no program can set back. A store compares the version it read or
// wrote with the file's before it relies on what it read: before it takes any of that file's bytes
// again without reading them, or before it writes its own change over the file. Plain value, any
// thread.
struct StoredFileVersion
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    static StoredFileVersion of(const struct stat &status)
    {
        return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec),
                qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec)};
    }

    bool operator==(const StoredFileVersion &) const = default;
};
