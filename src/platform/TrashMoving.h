#pragma once

#include "SystemError.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <expected>
#include <sys/types.h>

// What the last re-check saw of an entry, which a move must find again: at the entry's name just
// before the rename, and in the Trash's "files" folder just after it.
struct TrashEntryIdentity
{
    // The file type bits (S_IFMT) of the entry's status, links not followed.
    mode_t type = 0;
    quint64 device = 0;
    quint64 inode = 0;
    // Where the entry's folder must still lie, as the kernel names places (every link resolved):
    // the real path of the allowed root the re-check walked down from. A folder moved out of it
    // since, along with its entries, is no longer the place the user reviewed.
    QByteArray enclosingFolder;
};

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
    // moved is the one a re-check just examined through the same handle, and only when it still is
    // `expected` in a folder still inside `expected.enclosingFolder`. Otherwise nothing stays moved:
    // the entry is put back under its name, or, never over anything that took the name meanwhile,
    // beside it as "name (恢复 N)"; its Trash record is removed, and the error is entryChanged().
    // Where it cannot leave the Trash (its folder removed meanwhile), it stays there with its record
    // and the error says under which name (entryLeftInTrash()). `originalPath` is the absolute path
    // the user knows the item by; it is recorded so that the item can be put back. The caller keeps
    // its descriptor.
    virtual std::expected<void, SystemError> moveEntryToTrash(int parentDirectory, const QByteArray &name,
                                                              const QString &originalPath,
                                                              const TrashEntryIdentity &expected) = 0;

    // The path form: the item at the absolute `path`, as it is when the call starts. The folder is
    // looked up as any system call would (links on the way to it are followed); the last component
    // is never followed.
    virtual std::expected<void, SystemError> moveToTrash(const QString &path) = 0;

    // The error of a move refused because the entry, or its folder's place, is not what the
    // re-check saw. Its domain is the Trash mover's own.
    static SystemError entryChanged();
    // The same refusal when the entry that arrived in the Trash could not go back under its name,
    // taken again meanwhile, and went back beside it under a free name instead: `putBackPath` is
    // where it is now.
    static SystemError entryChanged(const QString &putBackPath);
    // The same refusal when the entry that arrived in the Trash could not go back to its folder at
    // all: it stays in the Trash as `trashName`, with its record, and can be restored from there.
    static SystemError entryLeftInTrash(const QString &trashName);
    // True for all three forms.
    static bool isEntryChanged(const SystemError &error);
    // For the second and third forms, the sentence telling the user where that entry is now; else
    // empty.
    static QString putBackNote(const SystemError &error);
};
