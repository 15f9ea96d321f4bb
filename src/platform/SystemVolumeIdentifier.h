#pragma once

#include "VolumeIdentifying.h"

// Names the mount that holds a location ("mnt:" and the kernel's mount ID): a rename fails across
// mounts even of one file system, so the mount, not the device, is the unit. Nothing for a location
// that cannot be examined or a kernel that does not report mount IDs. Stateless.
class SystemVolumeIdentifier : public VolumeIdentifying
{
public:
    std::optional<QString> volumeIdentifier(const QString &path) const override;
};
