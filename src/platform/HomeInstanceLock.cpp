/*
 * Probes the lock file with a non-blocking flock and remembers whether the lock was already taken.
 */
#include "HomeInstanceLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

QString HomeInstanceLock::pathIn(const QString &dataDirectory)
{
    return dataDirectory + u"/instance.lock";
}

// O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from hanging on a
// FIFO.
HomeInstanceLock::HomeInstanceLock(const QString &dataDirectory)
    : m_file(::open(QFile::encodeName(pathIn(dataDirectory)).constData(),
                    O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY))
{
    if (!m_file.isValid())
        return;
    int result = -1;
    do {
        result = ::flock(m_file.get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // Only EWOULDBLOCK proves a holder; other flock errors leave the flag false.
    m_heldElsewhere = result != 0 && errno == EWOULDBLOCK;
}
