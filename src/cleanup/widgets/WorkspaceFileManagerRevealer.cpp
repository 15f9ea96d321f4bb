/*
 * Builds the file manager revealer from a session bus connection and a callback that opens a
 * folder through the desktop's URL handler.
 */
#include "WorkspaceFileManagerRevealer.h"

#include "DBusFileManagerRevealer.h"

#include <QDesktopServices>
#include <QUrl>

std::shared_ptr<FileManagerRevealing> makeWorkspaceFileManagerRevealer(QDBusConnection sessionBus)
{
    return std::make_shared<DBusFileManagerRevealer>(
        [](const QString &folderPath) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folderPath)); },
        std::move(sessionBus));
}
