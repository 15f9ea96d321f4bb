/*
 * Maps each mount to the sysfs folder of its whole disk and counts the distinct folders that look
 * external. The disks behind "/" and the home folder are collected first, so that a system running
 * from a USB disk does not count that disk. Sets of folder paths do the merging: two partitions of
 * one disk give the same folder.
 */
#include "MountedExternalDrives.h"

#include "MountTable.h"
#include "SmallFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

namespace MountedExternalDrives {

namespace {

// The sysfs folder of the whole disk behind a device number; empty for what is no block device.
QString mountTableDiskFolder(const QString &sysRoot, const QByteArray &device)
{
    // The entry for a number such as "8:1" is a link into the device tree. File systems without a
    // block device, such as tmpfs, have none, which gives the empty result.
    const QString folder =
        QFileInfo(sysRoot + QStringLiteral("/dev/block/") + QString::fromLatin1(device)).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    // A partition's folder lies inside that of its disk, so ".../sda/sda1" gives ".../sda".
    if (QFileInfo::exists(folder + QStringLiteral("/partition")))
        return QFileInfo(folder).path();
    return folder;
}

bool mountTableDiskIsExternal(const QString &diskFolder)
{
    // Many USB hard disks report 0 in "removable", hence the second test for a USB bus in the
    // device path. A missing attribute simply compares unequal.
    return SmallFile::readTrimmed(diskFolder + QStringLiteral("/removable")) == QByteArray("1") ||
           diskFolder.contains(QStringLiteral("/usb"));
}

} // namespace

int count(const QString &procRoot, const QString &sysRoot, const QString &homeFolder)
{
    const std::optional<QList<MountTable::Entry>> entries = MountTable::read(procRoot);
    if (!entries)
        return 0;
    QSet<QString> excluded;
    for (const QString &path : {QStringLiteral("/"), homeFolder}) {
        if (const std::optional<MountTable::Entry> holder = MountTable::holding(*entries, path))
            excluded.insert(mountTableDiskFolder(sysRoot, holder->device));
    }
    QSet<QString> external;
    for (const MountTable::Entry &entry : *entries) {
        const QString disk = mountTableDiskFolder(sysRoot, entry.device);
        // The empty folder is tested on its own, since it stands for "no block device" and not for
        // a disk.
        if (!disk.isEmpty() && !excluded.contains(disk) && mountTableDiskIsExternal(disk))
            external.insert(disk);
    }
    return int(external.size());
}

} // namespace MountedExternalDrives
