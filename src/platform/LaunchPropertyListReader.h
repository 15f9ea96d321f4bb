#pragma once

#include "SystemError.h"

#include <QVariant>
#include <QtGlobal>

#include <expected>
#include <sys/stat.h>

// Reads a launchd property list (XML or binary) that a listing of its folder has just seen as a
// regular file. Everything happens on one descriptor, opened relative to the listed folder without
// following a link, non-blocking and close-on-exec: its status must show the very file the listing
// saw (same device and inode), its size decides before any read, and at most one byte past the limit
// is ever read. A file swapped in the meantime for a link (to /dev/zero, say), a named pipe or a
// growing file therefore costs one refusal, never a hung scan or an unbounded read. Stateless; any
// thread.
namespace LaunchPropertyListReader {

// The largest list that is read.
inline constexpr qint64 byteLimit = 2'000'000;

// Why no property list came back.
struct Failure
{
    enum class Kind
    {
        // Not the regular file the listing saw: a link (`isSymbolicLink`) or anything else now.
        wrongType,
        // Larger than byteLimit; nothing was read (or reading stopped one byte past the limit).
        tooLarge,
        // The system refused to open, examine or read it.
        readFailure,
        // Read, but no property list.
        parseFailure,
    };
    Kind kind = Kind::readFailure;
    bool isSymbolicLink = false;
    SystemError error;
};

// The top level of the list named `name` in the open folder `folder`, whatever its type; `listed` is
// the status the listing took of that name without following a link.
std::expected<QVariant, Failure> read(int folder, const char *name, const struct stat &listed);

} // namespace LaunchPropertyListReader
