#pragma once

#include "SystemError.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <expected>
#include <optional>
#include <sys/stat.h>

// Reads one of the application's own stored documents whole, and nothing that merely stands at its
// place. The path is opened O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, so a named pipe there
// cannot block the caller; what is opened must be a regular file (a symbolic link to one is
// followed, as before); and no more than `byteLimit` bytes are taken, so neither a device such as
// /dev/zero nor a file grown far past anything the application writes can fill memory. Anything
// else is refused with a reason in the user's language. Stateless; any thread.
namespace StoredFileReader {

// Far above the largest document the application writes: fifty history records of thousands of
// planned items each stay well below it.
inline constexpr qint64 standardByteLimit = qint64(1) << 30;

// The error domain of the two refusals that are not system errors.
QString errorDomain();
enum class Refusal
{
    notRegularFile = 1,
    tooLarge = 2,
};

// The file's bytes, or why not: the system's error (errno: ENOENT for a missing file, EISDIR for a
// folder) or one of the refusals above.
std::expected<QByteArray, SystemError> read(const QString &path, qint64 byteLimit = standardByteLimit);

// The same, also giving the status of the file that was read when it did not change while it was
// read (device, inode, size, modification and status-change times the same before and after, and
// every byte read);
// `unchangedStatus` is left empty otherwise.
std::expected<QByteArray, SystemError> read(const QString &path, qint64 byteLimit,
                                            std::optional<struct stat> &unchangedStatus);

// The same checks and limit, but a symbolic link at `path` itself is refused (ELOOP) rather than
// followed: for a document that is also written back in place, so that what is read is the entry
// that a write would replace.
std::expected<QByteArray, SystemError> readWithoutFollowing(const QString &path,
                                                            qint64 byteLimit = standardByteLimit);

// The same checks and limit for a file the caller has opened itself (for example relative to a
// folder handle, without following links); the descriptor stays the caller's.
std::expected<QByteArray, SystemError> readOpened(int descriptor, qint64 byteLimit);

} // namespace StoredFileReader
