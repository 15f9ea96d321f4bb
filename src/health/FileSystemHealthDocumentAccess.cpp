#include "FileSystemHealthDocumentAccess.h"

#include "StandardLocations.h"
#include "StoredFileReader.h"
#include "StoredFileSetAside.h"
#include "StoredFileWriter.h"

#include <QDateTime>
#include <QDir>

#include <cerrno>

namespace {

// Far above what the bounded series can hold; anything longer is not a document of ours.
constexpr qint64 fileSystemHealthDocumentLimit = 4 * 1024 * 1024;

QString fileSystemHealthDocumentPath(const QString &directory)
{
    return directory + QStringLiteral("/trends.json");
}

} // namespace

FileSystemHealthDocumentAccess::FileSystemHealthDocumentAccess(QString directory)
    : m_directory(std::move(directory))
{
}

QString FileSystemHealthDocumentAccess::defaultDirectory()
{
    return StandardLocations::live().mireluneDataDirectory() + QStringLiteral("/system-health");
}

std::expected<std::optional<QByteArray>, int> FileSystemHealthDocumentAccess::read()
{
    // The same bounded, non-blocking read of a regular file as every other stored document.
    std::expected<QByteArray, SystemError> bytes = StoredFileReader::readWithoutFollowing(
        fileSystemHealthDocumentPath(m_directory), fileSystemHealthDocumentLimit);
    if (bytes)
        return std::optional<QByteArray>(std::move(*bytes));
    // Only a file that is not there is no document; a folder that cannot be searched gives EACCES.
    if (const std::optional<int> code = bytes.error().posixCode())
        return *code == ENOENT ? std::expected<std::optional<QByteArray>, int>(std::optional<QByteArray>())
                               : std::unexpected(*code);
    // A pipe, a device or a file far too long for a trend document.
    return std::unexpected(bytes.error().code == qint64(StoredFileReader::Refusal::tooLarge) ? EFBIG : EINVAL);
}

bool FileSystemHealthDocumentAccess::write(const QByteArray &bytes)
{
    if (!QDir().mkpath(m_directory))
        return false;
    return StoredFileWriter::replace(fileSystemHealthDocumentPath(m_directory), bytes).has_value();
}

std::optional<QString> FileSystemHealthDocumentAccess::setAside()
{
    const QString path = fileSystemHealthDocumentPath(m_directory);
    return StoredFileSetAside::move(
        path, path + u".unreadable-" +
                  QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
}
