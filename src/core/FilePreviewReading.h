#pragma once

#include "FilePreview.h"
#include "UniqueFileDescriptor.h"

#include <QString>

#include <expected>

#include <sys/stat.h>

// One file opened for a preview: the descriptor, opened read-only without following a final
// symbolic link, and that descriptor's own status. Whatever a caller checks of the file, it checks on
// `status`, and every byte shown is then read from `file`, so a file swapped in under the same path
// after the check is never read.
struct FilePreviewSource
{
    UniqueFileDescriptor file;
    struct stat status = {};
};

// Opens `path` for a preview (O_NOFOLLOW, close-on-exec, never blocking on a pipe or device) and
// reads the descriptor's status; on failure the errno value (ELOOP for a final symbolic link).
std::expected<FilePreviewSource, int> openFilePreviewSource(const QString &path);

// Makes the preview from an opened file: a picture up to the image limit (decoded here, at most
// pictureSideLimit on its longer side), the start of a text file up to the text limit, or else the
// name, size and type only; something other than a regular file is only summarised, never read.
// On a failed read, the errno value. Blocks the calling thread for those bounded reads and the
// decoding, so callers run it on a worker.
std::expected<FilePreview, int> readFilePreview(const FilePreviewSource &source, const QString &fileName);
