/*
 * Reads one folder and splits its entries into sub-folders and other names, returning a failure to
 * open as text in the result. One handle stays open for looking entries up by name, while a
 * duplicate of it feeds the directory stream.
 */
#include "FolderListing.h"

#include "LocalizedStandardOrder.h"
#include "SystemError.h"
#include "UniqueFileDescriptor.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderListing FolderListing::read(const QString &path)
{
    FolderListing listing{path, {}, {}, {}};
    const UniqueFileDescriptor folder(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    // The stream takes a copy of the handle, kept from child processes like the handle itself.
    const int streamHandle = folder.isValid() ? ::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0) : -1;
    // On success the stream owns the duplicate and closedir() closes it; on failure it must be
    // closed by hand.
    DIR *stream = streamHandle >= 0 ? ::fdopendir(streamHandle) : nullptr;
    if (!stream) {
        // Saved first, because close() and the calls that build the text may change errno.
        const int error = errno;
        if (streamHandle >= 0)
            ::close(streamHandle);
        listing.problem = QCoreApplication::translate("FolderChooser", "无法打开“%1”：%2")
                              .arg(path, SystemError::fromErrno(error).description);
        return listing;
    }
    while (const dirent *entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems give no type, and a link has to be followed to learn what it leads to,
        // which fstatat() does with flags of 0. A broken link fails here and lands among the other
        // names.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status;
            isFolder = ::fstatat(folder.get(), entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder)
            listing.folders.append(QFile::decodeName(name));
        else
            listing.otherNames.insert(QFile::decodeName(name));
    }
    ::closedir(stream);
    const QCollator collator = LocalizedStandardOrder::collator();
    std::sort(listing.folders.begin(), listing.folders.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return listing;
}
