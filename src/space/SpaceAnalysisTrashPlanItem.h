#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

// One large file frozen for the manual move to the Trash: the scan's path, name, scope root and
// allocated size, and the identity read from the disk at the moment of freezing (size, device,
// inode, modification time), which the last re-check before the move compares. Identified by its
// path. Plain value, any thread.
struct SpaceAnalysisTrashPlanItem
{
    // Exactly as scanned, not standardised.
    QString path;
    QString displayName;
    QString rootPath;
    // From the scan.
    qint64 allocatedBytes = 0;
    // Read from the disk when frozen.
    qint64 logicalBytes = 0;
    quint64 deviceID = 0;
    quint64 inode = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    // The scan found the file in a hard-link group.
    bool sharesPhysicalFile = false;
    bool isDatalessPlaceholder = false;

    bool operator==(const SpaceAnalysisTrashPlanItem &) const = default;
};

inline size_t qHash(const SpaceAnalysisTrashPlanItem &item, size_t seed = 0)
{
    return qHashMulti(seed, item.path, item.displayName, item.rootPath, item.allocatedBytes,
                      item.logicalBytes, item.deviceID, item.inode, item.modifiedSeconds,
                      item.modifiedNanoseconds, item.sharesPhysicalFile, item.isDatalessPlaceholder);
}
