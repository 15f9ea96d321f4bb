#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// How many of this process's descriptors are open on `path` (read from /proc/self/fd): lets a test
// see that a descriptor it cannot reach was closed.
inline int descriptorsOpenOn(const QString &path)
{
    int count = 0;
    const QByteArray wanted = QFile::encodeName(path);
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length =
            ::readlink(QFile::encodeName(fds.filePath(entry)).constData(), target, sizeof target);
        if (length > 0 && QByteArray(target, length) == wanted)
            ++count;
    }
    return count;
}
