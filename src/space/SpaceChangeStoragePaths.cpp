/*
 * Puts both files in one folder and later recovers that folder from the history path alone. The
 * live data folder is looked up only without a base.
 */
#include "SpaceChangeStoragePaths.h"

#include "StandardLocations.h"

#include <QFileInfo>

SpaceChangeStoragePaths SpaceChangeStoragePaths::in(const std::optional<QString> &baseDirectory)
{
    const QString folder = baseDirectory ? *baseDirectory : StandardLocations::live().mireluneDataDirectory();
    return {folder + QStringLiteral("/space-change-history.json"),
            folder + QStringLiteral("/space-change-salt.txt")};
}

QString SpaceChangeStoragePaths::folder() const
{
    return QFileInfo(historyFilePath).path();
}
