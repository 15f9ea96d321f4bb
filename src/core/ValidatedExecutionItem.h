#pragma once

#include "UniqueFileDescriptor.h"

#include <QByteArray>
#include <QString>

// An item that has just passed the last re-check, ready to be moved: the open handle of its folder,
// reached from the allowed root without following any symbolic link, the item's name in that folder
// and its standardised path. The move goes through the same handle (TrashMoving's handle form), so a
// folder swapped on the way after the re-check cannot redirect it. Move-only; owned by the executor
// that asked for the re-check, on its own thread.
struct ValidatedExecutionItem
{
    UniqueFileDescriptor parentDirectory;
    QByteArray name;
    QString path;
};
