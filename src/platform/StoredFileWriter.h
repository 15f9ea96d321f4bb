#pragma once

#include "SystemError.h"

#include <QByteArrayView>
#include <QString>

#include <expected>

// Replaces one of the application's own stored files atomically: the bytes go to a new file beside
// it (created exclusively, never through a link), which is flushed to disk and then renamed over the
// path. The entry at the path is replaced, never written through: a symbolic link there is replaced
// by the new file and what it pointed to is left as it was; a named pipe or a device is never
// opened; a folder there is refused (EISDIR). A regular file that is replaced passes its permission
// bits on. The folder must exist. Stateless; any thread.
namespace StoredFileWriter {

std::expected<void, SystemError> replace(const QString &path, QByteArrayView bytes);

} // namespace StoredFileWriter
