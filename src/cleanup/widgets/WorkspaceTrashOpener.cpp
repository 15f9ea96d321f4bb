/*
 * Opens the files folder inside the Trash directory as a local URL, reporting whether the desktop
 * took the request.
 */
#include "WorkspaceTrashOpener.h"

#include <QDesktopServices>
#include <QUrl>

WorkspaceTrashOpener::WorkspaceTrashOpener(StandardLocations locations) : m_locations(std::move(locations)) {}

bool WorkspaceTrashOpener::openTrash()
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(m_locations.trashDirectory() + u"/files/"));
}
