#pragma once

#include "AppResidueKind.h"
#include "CandidateEvidenceOrigin.h"

#include <QString>
#include <QtGlobal>

// One file or folder an application left at one of the nine residue places.
// `id` is "<bundle identifier>|<device>|<inode>|<path>"; `rootPath` is the place's folder (such as
// Library/Caches) as a standardised path; a folder's `allocatedBytes` sums the regular files below
// it while `logicalBytes` is the size recorded for the item itself. Equal when every field is equal.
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
    QString matchReason;
    CandidateEvidenceOrigin evidenceOrigin;

    bool operator==(const AppResidueCandidate &) const = default;
};
