#pragma once

#include <QByteArray>

#include <expected>

// Where an open file or folder really is now, as the kernel reports it for the descriptor (every
// symbolic link resolved, the name it has after any rename). Read from /proc/self/fd; any thread.
namespace DescriptorPath {

// The absolute path, or the errno of the failed lookup.
std::expected<QByteArray, int> of(int descriptor);

} // namespace DescriptorPath
