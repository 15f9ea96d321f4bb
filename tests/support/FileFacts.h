#pragma once

#include "UniqueFileDescriptor.h"

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

// Small facts about a path as the file system sees it, shared by the tests that check what a
// move or an open really touched. Links are never followed.

// The inode number at `path`, or 0 when nothing is there.
inline ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A path-only handle of the folder at `path`; invalid when it is missing, not a folder or a link.
inline UniqueFileDescriptor openFolderHandle(const QString &path)
{
    return UniqueFileDescriptor(
        ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}
