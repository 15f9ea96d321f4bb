#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Deletes an item and, for a folder, everything below it, permanently and without following a
// symbolic link anywhere: each folder is opened with openat(O_NOFOLLOW | O_DIRECTORY) from its
// parent, each name is examined with fstatat(AT_SYMLINK_NOFOLLOW) and removed with unlinkat through
// that parent, so a link is removed as a link and whatever it points at stays. Best effort: what
// cannot be removed stays and the rest goes on. For staging folders and backups the application
// owns, never for the user's files (those go to the Trash). Any thread.
namespace DescriptorTreeRemoval {

// True when nothing is left at `path` afterwards (also when nothing was there).
bool remove(const QString &path);

// Called with each name, relative to `path`'s parent, just before it is unlinked.
using BeforeUnlink = std::function<void(const QByteArray &name)>;
// The same, announcing each unlink first.
bool remove(const QString &path, const BeforeUnlink &beforeUnlink);

} // namespace DescriptorTreeRemoval
