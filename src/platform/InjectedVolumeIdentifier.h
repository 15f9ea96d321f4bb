#pragma once

#include "VolumeIdentifying.h"

#include <QHash>

// A volume identity for tests: the identifier given for each path, nothing for any other.
class InjectedVolumeIdentifier : public VolumeIdentifying
{
public:
    QHash<QString, QString> identifiers;

    std::optional<QString> volumeIdentifier(const QString &path) const override
    {
        const auto found = identifiers.constFind(path);
        return found == identifiers.cend() ? std::nullopt : std::optional<QString>(*found);
    }
};
