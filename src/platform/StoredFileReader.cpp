#include "StoredFileReader.h"

#include "UniqueFileDescriptor.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoredFileReader {

namespace {

SystemError refusal(Refusal kind, const QString &text)
{
    return {errorDomain(), qint64(kind), text};
}

// A folder keeps the system's own word for it; anything else that is no regular file is refused.
SystemError notRegular(const struct stat &status)
{
    if (S_ISDIR(status.st_mode))
        return SystemError::fromErrno(EISDIR);
    return refusal(Refusal::notRegularFile,
                   QCoreApplication::translate("StoredFileReader", "该位置不是普通文件，未读取"));
}

SystemError tooLarge(qint64 byteLimit)
{
    return refusal(
        Refusal::tooLarge,
        QCoreApplication::translate("StoredFileReader", "文件超过 %1 字节的读取上限，未读取").arg(byteLimit));
}

} // namespace

QString errorDomain()
{
    return QStringLiteral("StoredFile");
}

std::expected<QByteArray, SystemError> read(const QString &path, qint64 byteLimit)
{
    std::optional<struct stat> unused;
    return read(path, byteLimit, unused);
}

std::expected<QByteArray, SystemError> read(const QString &path, qint64 byteLimit,
                                            std::optional<struct stat> &unchangedStatus)
{
    unchangedStatus.reset();
    const QByteArray encoded = QFile::encodeName(path);
    // Looked at before it is opened, so that a device is not even opened; looked at again through
    // the descriptor, since the path may have changed in between.
    struct stat status;
    if (::stat(encoded.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return std::unexpected(notRegular(status));

    UniqueFileDescriptor file(::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::unexpected(SystemError::fromErrno(errno));
    struct stat before;
    const bool statusBefore = ::fstat(file.get(), &before) == 0;
    std::expected<QByteArray, SystemError> bytes = readOpened(file.get(), byteLimit);
    struct stat after;
    if (bytes && statusBefore && ::fstat(file.get(), &after) == 0 && before.st_dev == after.st_dev
        && before.st_ino == after.st_ino && before.st_size == after.st_size
        && before.st_mtim.tv_sec == after.st_mtim.tv_sec && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec
        && before.st_ctim.tv_sec == after.st_ctim.tv_sec && before.st_ctim.tv_nsec == after.st_ctim.tv_nsec
        && qint64(bytes->size()) == qint64(after.st_size))
        unchangedStatus = after;
    return bytes;
}

std::expected<QByteArray, SystemError> readWithoutFollowing(const QString &path, qint64 byteLimit)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status;
    if (::lstat(encoded.constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            return std::unexpected(SystemError::fromErrno(ELOOP));
        if (!S_ISREG(status.st_mode))
            return std::unexpected(notRegular(status));
    }
    UniqueFileDescriptor file(
        ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::unexpected(SystemError::fromErrno(errno));
    return readOpened(file.get(), byteLimit);
}

std::expected<QByteArray, SystemError> readOpened(int descriptor, qint64 byteLimit)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return std::unexpected(SystemError::fromErrno(errno));
    if (!S_ISREG(status.st_mode))
        return std::unexpected(notRegular(status));
    if (qint64(status.st_size) > byteLimit)
        return std::unexpected(tooLarge(byteLimit));

    QByteArray bytes;
    bytes.reserve(qsizetype(status.st_size));
    char buffer[65536];
    for (;;) {
        // Never more than one byte past the limit is asked for: enough to see that a file has grown.
        const std::size_t wanted = std::size_t(std::min<qint64>(qint64(sizeof buffer), byteLimit + 1 - bytes.size()));
        const ssize_t count = ::read(descriptor, buffer, wanted);
        if (count == 0)
            return bytes;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(SystemError::fromErrno(errno));
        }
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + count > byteLimit)
            return std::unexpected(tooLarge(byteLimit));
        bytes.append(buffer, qsizetype(count));
    }
}

} // namespace StoredFileReader
