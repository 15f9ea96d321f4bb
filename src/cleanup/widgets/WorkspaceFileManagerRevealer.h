#pragma once

#include "FileManagerRevealing.h"

#include <QDBusConnection>

#include <memory>

// The live FileManagerRevealing of the application: the file manager's own "show items" call on the
// given session bus, or, when no file manager answers it, the file's folder opened by the desktop.
// UI thread.
std::shared_ptr<FileManagerRevealing>
makeWorkspaceFileManagerRevealer(QDBusConnection sessionBus = QDBusConnection::sessionBus());
