#pragma once

#include <QString>

// Counts the external drives in the mount table "<proc>/self/mountinfo": distinct removable or USB
// block devices (whole disks, so a disk mounted twice counts once) other than the disks holding "/"
// and the home folder. Only the table and "<sys>/dev/block" are read; no mount point is touched, so
// a hung file system cannot stall the count. 0 when the table cannot be read. Any thread.
namespace MountedExternalDrives {

int count(const QString &procRoot, const QString &sysRoot, const QString &homeFolder);

} // namespace MountedExternalDrives
