#pragma once

#include "FileManagerRevealing.h"

#include <QDBusConnection>

#include <functional>

// The live FileManagerRevealing: calls ShowItems of the session bus's file manager service
// (org.freedesktop.FileManager1) with the file's URL. When no file manager answers, or it answers
// with an error, the file's parent folder is handed to `openFolder` instead (the application passes
// the desktop's URL opener); when that is missing or refuses too, the request has failed and the
// caller hears the bus's description of why. Never starts a program itself and never runs a shell.
// The reply is awaited on the event loop, so the window never blocks on the bus. Confined to the UI
// thread.
class DBusFileManagerRevealer final : public FileManagerRevealing
{
public:
    // Whether the folder was handed to a program that shows it.
    using FolderOpener = std::function<bool(const QString &folderPath)>;

    explicit DBusFileManagerRevealer(FolderOpener openFolder = {},
                                     QDBusConnection bus = QDBusConnection::sessionBus(),
                                     int timeoutMilliseconds = 3000);

    void reveal(const QString &filePath, FailureHandler onFailure) override;

private:
    FolderOpener m_openFolder;
    QDBusConnection m_bus;
    int m_timeoutMilliseconds;
};
