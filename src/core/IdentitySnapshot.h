#pragma once

#include "StoredWords.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What a plan item is on disk.
enum class IdentitySnapshotItemType
{
    cleanupRegularFile,
    applicationBundle,
    residueFile,
    residueDirectory
};

template <> struct StoredWords<IdentitySnapshotItemType>
{
    static constexpr StoredWord<IdentitySnapshotItemType> table[]{
        {IdentitySnapshotItemType::cleanupRegularFile, u"cleanupRegularFile"},
        {IdentitySnapshotItemType::applicationBundle, u"applicationBundle"},
        {IdentitySnapshotItemType::residueFile, u"residueFile"},
        {IdentitySnapshotItemType::residueDirectory, u"residueDirectory"},
    };
};

// The on-disk identity of a plan item at scan time, which the last re-check compares with the live
// file system. In a plan both paths are absolute, device and inode are never 0, sizes are never
// negative and the nanoseconds lie in 0...999,999,999; the bundle identifier is present on
// application and residue items only. Plain value, any thread.
struct IdentitySnapshot
{
    QString originalPath;
    QString scanRootPath;
    IdentitySnapshotItemType itemType = IdentitySnapshotItemType::cleanupRegularFile;
    quint64 deviceID = 0;
    quint64 inode = 0;
    qint64 allocatedBytes = 0;
    qint64 logicalBytes = 0;
    // Whole seconds since 1970-01-01 00:00:00 UTC, and the sub-second part.
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    std::optional<QString> bundleIdentifier;

    bool operator==(const IdentitySnapshot &) const = default;
};
