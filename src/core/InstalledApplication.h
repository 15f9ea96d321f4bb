#pragma once

#include "ApplicationSignatureState.h"
#include "CandidateEvidenceOrigin.h"
#include "FolderTreeTally.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One application bundle found by the application scan. `id` is "<device>|<inode>|<path>" of the
// bundle folder. Path, bundle identifier, device, inode, logical size and modification time are the
// identity that later steps re-check on disk. `logicalBytes` is the size the file system reports for
// the bundle folder itself; `allocatedBytes` is the measured size of its contents, and `bundleTree`
// everything that measurement counted (absent when the bundle could not be opened), which the
// uninstall measures again just before the move. Equal when every field is equal. Plain value, any
// thread.
struct InstalledApplication
{
    QString id;
    QString name;
    QString path;
    // The standardised application folder the scan found it under.
    QString rootPath;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> version;
    std::optional<QString> buildNumber;
    qint64 allocatedBytes = 0;
    std::optional<FolderTreeTally> bundleTree;
    qint64 logicalBytes = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    quint64 deviceID = 0;
    quint64 inode = 0;
    ApplicationSignatureState signatureState = ApplicationSignatureState::unavailable;
    std::optional<QString> signer;
    std::optional<QString> teamIdentifier;
    CandidateEvidenceOrigin evidenceOrigin;

    bool operator==(const InstalledApplication &) const = default;
};
