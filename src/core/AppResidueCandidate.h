#pragma once

#include "AppResidueKind.h"
#include "CandidateEvidenceOrigin.h"
#include "FolderTreeTally.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One file or folder an application left at one of the nine residue places.
// `id` is "<bundle identifier>|<device>|<inode>|<path>"; `rootPath` is the place's folder (such as
// Library/Caches) as a standardised path; a folder's `allocatedBytes` sums the regular files below
// it while `logicalBytes` is the size recorded for the item itself; a folder's `folderTree` is the
// whole measurement, which the last re-check before the move repeats. Equal when every field is equal.
// Plain value, any thread.
struct AppResidueCandidate
{
    QString id;
    QString bundleIdentifier;
    AppResidueKind kind = AppResidueKind::cache;
    QString path;
    QString rootPath;
    qint64 allocatedBytes = 0;
    qint64 logicalBytes = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    quint64 deviceID = 0;
    quint64 inode = 0;
    bool isDirectory = false;
    std::optional<FolderTreeTally> folderTree;
    QString matchReason;
    CandidateEvidenceOrigin evidenceOrigin;

    bool operator==(const AppResidueCandidate &) const = default;
};
