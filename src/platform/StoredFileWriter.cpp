/*
 * Writes the new contents to a randomly named file in the target's folder and renames it over the
 * target as the last step, so a failure before that leaves the old entry in place. replace() is
 * replaceWith() with a fixed byte view as the contents. The first error code stops the later steps
 * and leads to one cleanup.
 */
#include "StoredFileWriter.h"

#include "DescriptorWrite.h"
#include "UniqueFileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoredFileWriter {

namespace {

std::unexpected<SystemError> storedFileWriteError(int code)
{
    return std::unexpected(SystemError::fromErrno(code));
}

} // namespace

std::expected<void, SystemError> replace(const QString &path, QByteArrayView bytes)
{
    const auto replaced =
        replaceWith(path, [bytes](int descriptor) { return writeWhole(descriptor, bytes); });
    if (!replaced)
        return std::unexpected(replaced.error());
    return {};
}

std::expected<std::optional<struct stat>, SystemError> replaceWith(const QString &path,
                                                                   const ContentWriting &write)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    // A path ending in a slash, such as "dir/", has no file name.
    if (name.isEmpty())
        return storedFileWriteError(EINVAL);
    // Later steps go through this handle, so the temporary file and the rename stay in one folder
    // even if the folder's path changes meanwhile.
    const UniqueFileDescriptor folder(
        ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return storedFileWriteError(errno);

    mode_t mode = 0666;
    struct stat existing;
    if (::fstatat(folder.get(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode))
            return storedFileWriteError(EISDIR);
        // A link or a pipe is neither case, so it leaves the mode at 0666.
        if (S_ISREG(existing.st_mode))
            mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return storedFileWriteError(errno);
    }

    QByteArray temporaryName;
    UniqueFileDescriptor file;
    // O_EXCL makes a taken name fail with EEXIST, which draws another random name; other errors
    // end the attempt at once.
    for (int attempt = 0; attempt < 100 && !file.isValid(); ++attempt) {
        temporaryName =
            '.' + name + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".new";
        file.reset(::openat(folder.get(), temporaryName.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666));
        if (!file.isValid() && errno != EEXIST)
            return storedFileWriteError(errno);
    }
    if (!file.isValid())
        return storedFileWriteError(EEXIST);

    // Kept open past the rename: the status is the new file's, whatever the path holds by then.
    const UniqueFileDescriptor written(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    int code = written.isValid() ? write(file.get()) : errno;
    // Done after the contents are written, because writing can clear set-user-ID and set-group-ID
    // bits.
    if (code == 0 && mode != 0666 && ::fchmod(file.get(), mode) != 0)
        code = errno;
    // Flushed before the rename, or a crash could leave the name pointing at incomplete contents.
    if (code == 0 && ::fsync(file.get()) != 0)
        code = errno;
    // release() gives up ownership first, so the destructor cannot close the same number twice.
    if (code == 0 && ::close(file.release()) != 0)
        code = errno;
    if (code == 0 && ::renameat(folder.get(), temporaryName.constData(), folder.get(), name.constData()) != 0)
        code = errno;
    if (code != 0) {
        // The error is already held in code, so these calls may change errno.
        file.reset();
        ::unlinkat(folder.get(), temporaryName.constData(), 0);
        return storedFileWriteError(code);
    }
    struct stat status;
    // The replacement has already happened, so a failure here is not reported as an error.
    if (::fstat(written.get(), &status) != 0)
        return std::optional<struct stat>();
    return status;
}

} // namespace StoredFileWriter
