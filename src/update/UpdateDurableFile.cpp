/*
 * Puts a small file at a path whole or not at all. write() builds it under a temporary name in the
 * same folder, syncs it, then renames it over the entry and syncs the folder. Until the first
 * rename is tried the old entry is untouched. Each open, write, fsync and rename made here is
 * announced to the fault hooks first.
 */
#include "UpdateDurableFile.h"

#include "UniqueFileDescriptor.h"
#include "UpdateFaultHooks.h"
#include "UpdateInstaller.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// O_EXCL refuses a name that exists and O_NOFOLLOW a link as the last part, so the bytes go only
// into a file this open created.
constexpr int durableFileCreation = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

UniqueFileDescriptor durableCreate(const QString &temporary)
{
    const QByteArray encoded = QFile::encodeName(temporary);
    UpdateFaultHooks::beforeFileSystemCall("open", encoded);
    UniqueFileDescriptor file(::open(encoded.constData(), durableFileCreation, 0600));
    if (file.isValid() || errno != EEXIST)
        return file;
    // Left by a write cut short, or planted: it goes, and the file is created anew.
    if (!UpdateInstaller::removeItem(temporary))
        return UniqueFileDescriptor();
    UpdateFaultHooks::beforeFileSystemCall("open", encoded);
    return UniqueFileDescriptor(::open(encoded.constData(), durableFileCreation, 0600));
}

bool durableRenameOver(const QString &temporary, const QString &path)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(path);
    UpdateFaultHooks::beforeFileSystemCall("rename", from + " → " + to);
    if (::rename(from.constData(), to.constData()) == 0)
        return true;
    // A folder at the entry is not replaced by a rename: it goes first.
    if ((errno != EISDIR && errno != ENOTEMPTY && errno != EEXIST) || !UpdateInstaller::removeItem(path))
        return false;
    UpdateFaultHooks::beforeFileSystemCall("rename", from + " → " + to);
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

namespace UpdateDurableFile {

int writeAll(int file, const QByteArray &path, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        UpdateFaultHooks::beforeFileSystemCall("write", path);
        const ssize_t count = ::write(file, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        // A write that took nothing would make the loop run for good, so it ends as EIO.
        if (count <= 0)
            return count < 0 ? errno : EIO;
        // A short write moves on by what was taken: 300 of 1,000 bytes leave 700 for the next
        // round.
        written += count;
    }
    return 0;
}

QString temporaryPath(const QString &path)
{
    return path + u'.' + QString::number(::getpid()) + u".new";
}

bool write(const QString &path, const QByteArray &bytes)
{
    const QString temporary = temporaryPath(path);
    bool written = false;
    {
        // The inner scope ends the descriptor's life before the rename or the clean-up below.
        const UniqueFileDescriptor file = durableCreate(temporary);
        if (!file.isValid())
            return false;
        const QByteArray encoded = QFile::encodeName(temporary);
        if (writeAll(file.get(), encoded, bytes) == 0) {
            UpdateFaultHooks::beforeFileSystemCall("fsync", encoded);
            written = ::fsync(file.get()) == 0;
        }
    }
    // A file whose fsync failed is not renamed, or the entry could name bytes that never reached
    // the disk. If only the folder sync fails, the result is false although the new bytes are
    // already at `path`.
    if (written && durableRenameOver(temporary, path))
        return UpdateInstaller::syncFolderOf(path);
    UpdateInstaller::removeItem(temporary);
    return false;
}

} // namespace UpdateDurableFile
