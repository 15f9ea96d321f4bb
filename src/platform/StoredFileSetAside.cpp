/*
 * Moves an entry by trying candidate names in turn with a rename that fails when the target
 * exists. The two functions work together through errno: EEXIST sends move() on to the next name,
 * and any other error ends the search.
 */
#include "StoredFileSetAside.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace StoredFileSetAside {

namespace {

bool renameWithoutReplacing(const QByteArray &source, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: look first, then move.
    struct stat status;
    if (::lstat(target.constData(), &status) == 0) {
        // Set by hand so that move() treats a name found taken here like one the kernel refused.
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::rename(source.constData(), target.constData()) == 0;
}

} // namespace

std::optional<QString> move(const QString &path, const QString &stem, const QString &suffix)
{
    const QByteArray source = QFile::encodeName(path);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        // Stem "a" with suffix ".bad" gives a.bad, a-2.bad and so on up to a-100.bad.
        const QString target = stem + (attempt == 1 ? QString() : u'-' + QString::number(attempt)) + suffix;
        if (renameWithoutReplacing(source, QFile::encodeName(target)))
            return target;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace StoredFileSetAside
