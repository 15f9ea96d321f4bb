#pragma once

#include "CandidateEvidenceOrigin.h"
#include "CleanupRisk.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

// One regular file found by the cleanup scan, with the identity that the last re-check before its
// move compares with the disk: device, inode and the two parts of the modification time (and the
// logical size). `id` is unique within one scan ("<location>|<device>|<inode>|<path>"); equality
// covers every field, so two scans of the same unchanged file give unequal candidates (their
// contexts differ). Plain value, any thread.
struct CleanupFileCandidate
{
    QString id;
    QString locationID;
    QString rootPath;
    QString path;
    // Blocks times 512, or the logical size when the file system reports no blocks; never negative.
    qint64 allocatedBytes = 0;
    qint64 logicalBytes = 0;
    // Whole seconds; the disk scanner always sets it.
    std::optional<QDateTime> modifiedAt;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    quint64 deviceID = 0;
    quint64 inode = 0;
    CleanupRisk risk = CleanupRisk::safe;
    CandidateEvidenceOrigin evidenceOrigin;

    bool operator==(const CleanupFileCandidate &) const = default;
};
