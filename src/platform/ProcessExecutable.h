#pragma once

#include <QByteArray>

#include <optional>
#include <sys/types.h>

// Which file a running process was started from, asked of the kernel by process id. Read from
// /proc, so usable before any Qt application exists; any thread.
namespace ProcessExecutable {

// The executable's path as the kernel reports it, at most 4096 bytes. When the file has since
// been replaced or removed the kernel marks the path with " (deleted)"; that mark is dropped, so
// a process keeps the path it was started from. Nothing when the process does not exist or cannot
// be inspected.
std::optional<QByteArray> pathOf(pid_t pid);

} // namespace ProcessExecutable
