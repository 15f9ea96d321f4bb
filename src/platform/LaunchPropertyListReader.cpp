/*
 * Opens, examines, reads and parses one property list, in that order, on a single descriptor. The
 * first step that fails ends the call with its own Failure kind, so a caller can tell a replaced
 * file from an unreadable or malformed one. The checks on the descriptor's status must stay ahead
 * of the read, since they keep devices and oversized files from being read at all.
 */
#include "LaunchPropertyListReader.h"

#include "ApplicationBundle.h"
#include "BundleInfoReader.h"
#include "StoredFileReader.h"
#include "UniqueFileDescriptor.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>

namespace LaunchPropertyListReader {

namespace {

std::unexpected<Failure> failed(Failure::Kind kind, SystemError error = {}, bool isSymbolicLink = false)
{
    return std::unexpected(Failure{kind, isSymbolicLink, std::move(error)});
}

} // namespace

std::expected<QVariant, Failure> read(int folder, const char *name, const struct stat &listed)
{
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. O_NOFOLLOW turns a link into ELOOP,
    // handled below.
    const UniqueFileDescriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid()) {
        const int code = errno;
        if (code == ELOOP)
            return failed(Failure::Kind::wrongType, SystemError::fromErrno(code), true);
        return failed(Failure::Kind::readFailure, SystemError::fromErrno(code));
    }
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return failed(Failure::Kind::readFailure, SystemError::fromErrno(errno));
    // Being a regular file is not enough: another one renamed into place has a different inode.
    if (!S_ISREG(status.st_mode) || status.st_dev != listed.st_dev || status.st_ino != listed.st_ino)
        return failed(Failure::Kind::wrongType);
    if (qint64(status.st_size) > byteLimit)
        return failed(Failure::Kind::tooLarge);

    std::expected<QByteArray, SystemError> bytes = StoredFileReader::readOpened(file.get(), byteLimit);
    if (!bytes) {
        // The file can grow after fstat, and then the reader itself refuses. Domain and code are
        // compared together because the code alone is just a number that another domain may use
        // too.
        const bool grown = bytes.error().domain == StoredFileReader::errorDomain() &&
                           bytes.error().code == qint64(StoredFileReader::Refusal::tooLarge);
        return failed(grown ? Failure::Kind::tooLarge : Failure::Kind::readFailure, bytes.error());
    }
    std::optional<QVariant> list = readPropertyList(*bytes, byteLimit);
    if (!list)
        return failed(Failure::Kind::parseFailure,
                      {BundleInfoReader::parseErrorDomain(), 1,
                       QCoreApplication::translate("LaunchPropertyListReader", "不是可解析的属性列表")});
    return *std::move(list);
}

} // namespace LaunchPropertyListReader
