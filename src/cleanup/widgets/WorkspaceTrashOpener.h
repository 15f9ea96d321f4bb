#pragma once

#include "StandardLocations.h"
#include "TrashOpening.h"

// The live TrashOpening: asks the desktop to open the Trash's files folder in the file manager.
// UI thread.
class WorkspaceTrashOpener : public TrashOpening
{
public:
    explicit WorkspaceTrashOpener(StandardLocations locations = StandardLocations::live());

    bool openTrash() override;
    QString trashFolder() const override { return m_locations.trashDirectory(); }

private:
    StandardLocations m_locations;
};
