/*
 * Carries the store's file operations to the local disk: folder creation and the existence test
 * call the system directly, while reads and writes go to the shared bounded reader and replacing
 * writer.
 */
#include "SpaceChangeFileAccessing.h"

#include "StoredFileReader.h"
#include "StoredFileWriter.h"

#include <QFile>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

std::expected<void, SystemError>
LocalSpaceChangeFileAccess::createDirectoryIfNeeded(const QString &path) const
{
    std::error_code error;
    // The overload with an error_code reports a failed call there instead of throwing a
    // filesystem_error.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return std::unexpected(SystemError::fromErrno(error.value()));
    return {};
}

bool LocalSpaceChangeFileAccess::fileExists(const QString &path) const
{
    // lstat does not follow links, so a dangling link counts as present.
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

std::expected<QByteArray, SystemError> LocalSpaceChangeFileAccess::readData(const QString &path) const
{
    return StoredFileReader::readWithoutFollowing(path, byteLimit);
}

std::expected<void, SystemError> LocalSpaceChangeFileAccess::writeAtomically(const QByteArray &data,
                                                                             const QString &path) const
{
    return StoredFileWriter::replace(path, data);
}
