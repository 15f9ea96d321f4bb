#include "MountPoint.h"

#include <QFile>
#include <QList>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// mountinfo writes space, tab, newline and backslash in a mount point as a backslash and three
// octal digits.
QByteArray mountPointUnescaped(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

bool mountPointListedInMountInfo(const QByteArray &path)
{
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountInfo.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = mountInfo.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // Fields: mount id, parent id, major:minor, root, mount point, ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && mountPointUnescaped(fields[4]) == path)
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
    if (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return mountPointListedInMountInfo(path);
}

} // namespace MountPoint
