#pragma once

#include <QString>
#include <QtGlobal>

// One directory of the scanned tree (scope roots included, packages not), as handed out by
// SpaceAnalysisScanOutcome. `totalBytes` is `ownFileBytes` plus the totals of the child directories;
// `ownFileBytes` counts the regular files and packages directly inside (a hard-linked file only at
// its first sighting in the scan); `fileCount` counts every regular-file path directly inside.
// `isReadable` is false when the listing failed or the directory lay too deep to be listed.
// `pathIsExact` is false when a name on the way is not valid UTF-8. Identified by its path. Plain value.
struct SpaceAnalysisTreeNode
{
    QString path;
    // The scope's display name for a scope root, else the directory's name.
    QString displayName;
    qsizetype depth = 0;
    qint64 totalBytes = 0;
    qint64 ownFileBytes = 0;
    qsizetype childDirectoryCount = 0;
    qsizetype fileCount = 0;
    bool isReadable = true;
    QString rootPath;
    bool pathIsExact = true;

    const QString &id() const { return path; }
    bool operator==(const SpaceAnalysisTreeNode &) const = default;
};
