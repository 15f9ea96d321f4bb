#pragma once

#include "SystemError.h"

#include <QByteArray>
#include <QString>

#include <expected>

// Moves one item into the user's Trash, where the user can restore it. Nothing is ever deleted or
// copied: an item that cannot be renamed into a Trash on its own volume stays where it is, and the
// system's error (errno) is handed back unchanged. Used by the cleanup, uninstall and space-analysis
// executors from their own serialised workers; implementations are thread-safe.
class TrashMoving
{
public:
    virtual ~TrashMoving() = default;

    // The handle form, which the executors use: moves the entry `name` (one path component, never
    // followed when it is a symbolic link) of the folder open as `parentDirectory`, so that the item
    // moved is the one a re-check just examined through the same handle. `originalPath` is the
    // absolute path the user knows the item by; it is recorded so that the item can be put back.
    // The caller keeps its descriptor.
    virtual std::expected<void, SystemError> moveEntryToTrash(int parentDirectory, const QByteArray &name,
                                                              const QString &originalPath) = 0;

    // The path form: the item at the absolute `path`. The folder is looked up as any system call
    // would (links on the way to it are followed); the last component is never followed.
    virtual std::expected<void, SystemError> moveToTrash(const QString &path) = 0;
};
