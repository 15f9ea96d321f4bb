#include "LocalOperationHistoryFileAccess.h"

#include "StoredFileReader.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SystemError fileDeviceError(const QFileDevice &file)
{
    return {QStringLiteral("QFileDevice"), qint64(file.error()), file.errorString()};
}

} // namespace

bool LocalOperationHistoryFileAccess::fileExists(const QString &path) const
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0)
        return true;
    // A folder on the way that cannot be searched hides the file without proving it absent.
    return errno != ENOENT && errno != ENOTDIR;
}

std::expected<QByteArray, SystemError> LocalOperationHistoryFileAccess::readData(const QString &path) const
{
    return StoredFileReader::read(path);
}

std::expected<void, SystemError> LocalOperationHistoryFileAccess::writeAtomically(const QByteArray &data,
                                                                                 const QString &path) const
{
    return writePiecesAtomically(QList<QByteArrayView>{data}, path);
}

std::expected<void, SystemError> LocalOperationHistoryFileAccess::writePiecesAtomically(const QList<QByteArrayView> &pieces,
                                                                                 const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(fileDeviceError(file));
    for (const QByteArrayView piece : pieces) {
        if (file.write(piece.data(), piece.size()) != piece.size())
            return std::unexpected(fileDeviceError(file));
    }
    if (!file.commit())
        return std::unexpected(fileDeviceError(file));
    return {};
}

std::expected<void, SystemError> LocalOperationHistoryFileAccess::removeItem(const QString &path) const
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return std::unexpected(SystemError::fromErrno(errno));
    return {};
}

std::expected<void, SystemError> LocalOperationHistoryFileAccess::createDirectory(const QString &path) const
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return std::unexpected(SystemError::fromErrno(error.value()));
    return {};
}
