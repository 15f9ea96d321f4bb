/*
 * Opens the folder that holds the bundle and takes an exclusive flock on it, retrying when a
 * signal interrupts; isHeld() stays false if either step fails.
 */
#include "UpdateBundleFolderLock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

UpdateBundleFolderLock::UpdateBundleFolderLock(const QString &currentBundle, Wait wait)
    : m_folder(::open(QFile::encodeName(QFileInfo(currentBundle).path()).constData(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!m_folder.isValid())
        return;
    int result = -1;
    do {
        result = ::flock(m_folder.get(), LOCK_EX | (wait == Wait::no ? LOCK_NB : 0));
    } while (result != 0 && errno == EINTR);
    m_held = result == 0;
}
