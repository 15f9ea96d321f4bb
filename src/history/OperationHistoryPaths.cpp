/*
 * Joins fixed file names to a folder, adding the slash itself: "/data" gives
 * "/data/operation-history.json", so the folder is passed without a trailing slash.
 */
#include "OperationHistoryPaths.h"

OperationHistoryPaths OperationHistoryPaths::in(const QString &folder)
{
    return {
        .historyFilePath = folder + u"/operation-history.json",
        .legacyCleanupFilePath = folder + u"/cleanup-history.json",
        .legacyUninstallFilePath = folder + u"/uninstall-history.json",
    };
}

OperationHistoryPaths OperationHistoryPaths::standard(const StandardLocations &locations)
{
    return in(locations.mireluneDataDirectory());
}
