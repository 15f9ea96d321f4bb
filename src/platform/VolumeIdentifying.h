#pragma once

#include <QString>

#include <optional>

// Tells which volume a location lies on, so that two locations can be shown to allow a rename
// between them. Any thread.
class VolumeIdentifying
{
public:
    virtual ~VolumeIdentifying() = default;
    // Equal texts for locations on one volume; nothing when it cannot be told.
    virtual std::optional<QString> volumeIdentifier(const QString &path) const = 0;
};
