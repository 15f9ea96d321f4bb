#pragma once

#include <QtGlobal>

// What one measurement of a folder's tree counted (TreeMeasurement): the allocated bytes of the
// regular files below it, how many regular files and folders it met, and how many symbolic links
// and other entries that are neither (which add no bytes). Two measurements of an unchanged tree
// give equal tallies; a file added or removed anywhere below, a link put in, or a size changed makes
// them differ. Plain value.
struct FolderTreeTally
{
    qint64 allocatedBytes = 0;
    qint64 regularFiles = 0;
    qint64 folders = 0;
    qint64 symbolicLinks = 0;
    qint64 otherEntries = 0;

    bool operator==(const FolderTreeTally &) const = default;
};
