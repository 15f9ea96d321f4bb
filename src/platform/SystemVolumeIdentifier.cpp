/*
 * Asks statx which mount holds a path and turns the ID into text, so that ID 42 gives "mnt:42".
 */
#include "SystemVolumeIdentifier.h"

#include <fcntl.h>
#include <sys/stat.h>

std::optional<QString> SystemVolumeIdentifier::volumeIdentifier(const QString &path) const
{
    struct statx status {};
    if (path.isEmpty() || ::statx(AT_FDCWD, path.toLocal8Bit().constData(), AT_NO_AUTOMOUNT, STATX_MNT_ID, &status) != 0)
        return std::nullopt;
    // A kernel without this field succeeds yet leaves the bit clear, so the ID means nothing.
    if ((status.stx_mask & STATX_MNT_ID) == 0)
        return std::nullopt;
    return QStringLiteral("mnt:") + QString::number(status.stx_mnt_id);
}
