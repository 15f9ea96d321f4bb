#pragma once

#include "SystemError.h"

#include <QByteArrayView>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <sys/stat.h>

// Replaces one of the application's own stored files atomically: the bytes go to a new file beside
// it (created exclusively, never through a link), which is flushed to disk and then renamed over the
// path. The entry at the path is replaced, never written through: a symbolic link there is replaced
// by the new file and what it pointed to is left as it was; a named pipe or a device is never
// opened; a folder there is refused (EISDIR). A regular file that is replaced passes its permission
// bits on. The folder must exist. Stateless; any thread.
namespace StoredFileWriter {

std::expected<void, SystemError> replace(const QString &path, QByteArrayView bytes);

// Writes the new file's contents, given its descriptor: 0, or the errno of what failed.
using ContentWriting = std::function<int(int descriptor)>;

// The same with the contents written by `write`. Gives the status of the new file once it stands
// at the path (nothing in the unlikely case that it cannot be taken then).
std::expected<std::optional<struct stat>, SystemError> replaceWith(const QString &path,
                                                                   const ContentWriting &write);

} // namespace StoredFileWriter
