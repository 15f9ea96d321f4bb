#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

// What each of this process's open descriptors refers to, as /proc/self/fd shows it: a path, or a
// kernel object such as "socket:[inode]" or "pipe:[inode]".
inline QList<QByteArray> openDescriptorTargets()
{
    QList<QByteArray> targets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length =
            ::readlink(QFile::encodeName(fds.filePath(entry)).constData(), target, sizeof target);
        targets.append(QByteArray(target, qMax<ssize_t>(length, 0)));
    }
    return targets;
}

// How many of this process's descriptors are open on `path`, or also below it (read from
// /proc/self/fd): lets a test see that descriptors it cannot reach were closed.
inline int descriptorsOpenOn(const QString &path, bool orBelow = false)
{
    int count = 0;
    const QByteArray wanted = QFile::encodeName(path);
    const QByteArray below = wanted + '/';
    for (const QByteArray &found : openDescriptorTargets()) {
        if (found == wanted || (orBelow && found.startsWith(below)))
            ++count;
    }
    return count;
}
