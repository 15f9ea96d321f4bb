/*
 * Decides from a statx attribute whether a path is a mount root, falling back to a search of the
 * mount table for an entry with exactly that path.
 */
#include "MountPoint.h"

#include "MountTable.h"

#include <QFile>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool mountPointListedInMountInfo(const QByteArray &path)
{
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountInfo.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = mountInfo.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Fields: mount id, parent id, major:minor, root, mount point, ...
        const QList<QByteArray> fields = line.split(' ');
        // The table escapes blanks, so a mount point "/mnt/a b" stands there as "/mnt/a\040b" and
        // matches only once unescaped. The size test also skips the empty piece after the last
        // line feed.
        if (fields.size() > 4 && MountTable::unescapedField(fields[4]) == path)
            return true;
    }
    return false;
}

} // namespace

namespace MountPoint {

bool isMountRoot(const QByteArray &path)
{
    struct statx status {};
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &status) != 0)
        return false;
    // The mask says which attributes were reported at all. Without its bit, a clear attribute
    // means "unknown" rather than "no", and the table has to decide.
    if (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return mountPointListedInMountInfo(path);
}

} // namespace MountPoint
