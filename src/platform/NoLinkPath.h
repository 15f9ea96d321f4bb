#pragma once

#include <QByteArray>

// Opens a path below a folder with no symbolic link on any part of it: the kernel's resolution with
// links refused and the folder as its root (openat2 with RESOLVE_NO_SYMLINKS and RESOLVE_BENEATH),
// or, where the kernel lacks it, one component after another each opened with O_NOFOLLOW. Used for
// everything read beside the installed bundle, where anyone who can write the folder may plant a
// link. Stateless; any thread.
namespace NoLinkPath {

// `relative` (components separated by '/', none of them "..") below the folder open at `folder`;
// `flags` as for openat, O_CLOEXEC and O_NOFOLLOW added. The new descriptor, or -1 with errno set
// (ELOOP where a link lies on the way).
int openBelow(int folder, const QByteArray &relative, int flags);

// The same for a path whose last component is opened without following a link and whose folder is
// taken as it is: `path` = folder + '/' + name, the folder opened as the system resolves it.
int openItem(const QByteArray &path, int flags);

} // namespace NoLinkPath
