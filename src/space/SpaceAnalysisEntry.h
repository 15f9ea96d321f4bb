#pragma once

#include "SpaceAnalysisEntryKind.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One measured item below a scope, as handed out by SpaceAnalysisScanOutcome. Sizes in bytes:
// allocated is blocks × 512 (for a package, everything inside it), logical is the status size (for a
// package, equal to allocated). `linkGroupID` ("device:inode" in decimal) is set on every path of a
// regular file with two or more hard links. `pathIsExact` is false when a name on the way is not
// valid UTF-8: the path text then holds replacement characters and names no file, so nothing may
// act on it. Identified by its path. Plain value.
struct SpaceAnalysisEntry
{
    QString path;
    QString displayName;
    SpaceAnalysisEntryKind kind = SpaceAnalysisEntryKind::regularFile;
    qint64 allocatedBytes = 0;
    qint64 logicalBytes = 0;
    // Whole seconds, UTC.
    std::optional<QDateTime> modifiedAt;
    QString rootPath;
    std::optional<QString> linkGroupID;
    bool isDatalessPlaceholder = false;
    bool pathIsExact = true;

    const QString &id() const { return path; }
    bool operator==(const SpaceAnalysisEntry &) const = default;
};
