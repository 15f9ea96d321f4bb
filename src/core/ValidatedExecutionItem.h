#pragma once

#include "TrashMoving.h"
#include "UniqueFileDescriptor.h"

#include <QByteArray>
#include <QString>

// An item that has just passed the last re-check, ready to be moved: the open handle of its folder,
// reached from the allowed root without following any symbolic link, the item's name in that folder,
// its standardised path, and what the re-check saw of it (type, device, inode, and the real place of
// the allowed root). The move goes through the same handle (TrashMoving's handle form) and moves only
// that identity from a folder still inside that root, so neither a folder swapped on the way nor an
// entry swapped at the name after the re-check can redirect it. Move-only; owned by the executor
// that asked for the re-check, on its own thread.
struct ValidatedExecutionItem
{
    UniqueFileDescriptor parentDirectory;
    QByteArray name;
    QString path;
    TrashEntryIdentity identity;
};
