#pragma once

#include "AppResidueKind.h"
#include "FolderTreeTally.h"
#include "UninstallItemKind.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// One item handed to the uninstall executor, made from a frozen uninstall plan: the application
// bundle first, its chosen residues after it, in plan order. `id` is the identifier of the plan item
// it executes. `rootPath` is the folder the scan started from: an application folder for the bundle,
// a category folder directly under the user's Library folder for a residue. Sizes, times, device and
// inode are those frozen in the plan; `logicalBytes` is compared with the size lstat reports. The
// bundle and a leftover folder carry the measurement of their tree from the scan (`folderTree`),
// which the executor measures again just before the move. Equal when every field is equal. Plain value, any
// thread.
struct UninstallItemCandidate
{
    QString id;
    QString applicationName;
    QString bundleIdentifier;
    UninstallItemKind kind = UninstallItemKind::applicationBundle;
    std::optional<AppResidueKind> residueKind;
    QString path;
    QString rootPath;
    qint64 allocatedBytes = 0;
    qint64 logicalBytes = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    quint64 deviceID = 0;
    quint64 inode = 0;
    std::optional<FolderTreeTally> folderTree;

    bool operator==(const UninstallItemCandidate &) const = default;
};
