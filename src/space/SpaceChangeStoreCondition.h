#pragma once

#include <QtGlobal>

// The state of the space-change history store: anything but `ready` freezes recording and leaves the
// files untouched until the user clears the history.
enum class SpaceChangeStoreCondition : quint8
{
    ready,
    // The history file could not be read, decoded or validated.
    corrupt,
    // Its format version is not the one this version writes.
    migrationFailed,
    // It holds snapshots but no valid salt could be read.
    saltMissing,
};
