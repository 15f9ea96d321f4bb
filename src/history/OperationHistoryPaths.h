#pragma once

#include "StandardLocations.h"

#include <QString>

// Where the operation history keeps its document and where the two older summary files lie: all
// three directly in one folder, by default the application's data folder ("Mirelune", one word;
// the ignore list lives elsewhere). Building the paths touches nothing on disk. Plain value, any
// thread.
struct OperationHistoryPaths
{
    QString historyFilePath;
    QString legacyCleanupFilePath;
    QString legacyUninstallFilePath;

    // "operation-history.json", "cleanup-history.json" and "uninstall-history.json" in `folder`.
    static OperationHistoryPaths in(const QString &folder);
    // The same in the application's data folder.
    static OperationHistoryPaths standard(const StandardLocations &locations = StandardLocations::live());

    bool operator==(const OperationHistoryPaths &) const = default;
};
