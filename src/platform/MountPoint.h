#pragma once

#include <QByteArray>

// Whether a directory is the root of a mounted file system. Asks the kernel first (statx's
// mount-root attribute, without following a final link) and reads /proc/self/mountinfo where the
// kernel does not report that attribute. A lookup that fails answers false. Pure; any thread.
namespace MountPoint {

// `path` is an absolute, lexically normalised path in the file system's own bytes.
bool isMountRoot(const QByteArray &path);

} // namespace MountPoint
