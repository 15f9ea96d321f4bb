#include "FileIgnoreRuleRepository.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Json = nlohmann::json;

// The rule file opened for reading, or why not. `absent` is the first start: the path is not there
// at all, reached through folders that could all be searched.
struct OpenedFile
{
    int descriptor = -1;
    int error = 0;
    bool absent = false;
};

OpenedFile openForReading(const QByteArray &path)
{
    OpenedFile opened;
    opened.descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (opened.descriptor >= 0)
        return opened;
    opened.error = errno;
    if (systemErrorKind(opened.error) != SystemErrorKind::notFound)
        return opened;
    // ENOENT also comes from a link whose target is missing (a volume that is not mounted, say);
    // only a path that is not there at all is a first start.
    struct stat status;
    if (::lstat(path.constData(), &status) == 0)
        return opened;
    if (errno != ENOENT) {
        opened.error = errno;
        return opened;
    }
    opened.absent = true;
    return opened;
}

std::expected<QByteArray, int> readAll(int descriptor)
{
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count == 0)
            return bytes;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::unexpected(errno);
        }
        bytes.append(buffer, qsizetype(count));
    }
}

// Creates the folder and every missing folder above it.
std::expected<void, int> makeDirectories(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat existing;
    if (::stat(encoded.constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return {};
    for (qsizetype end = 1; end <= encoded.size(); ++end) {
        if (end < encoded.size() && encoded.at(end) != '/')
            continue;
        const QByteArray prefix = encoded.left(end);
        if (::mkdir(prefix.constData(), 0777) == 0)
            continue;
        if (errno != EEXIST)
            return std::unexpected(errno);
        struct stat status;
        if (::stat(prefix.constData(), &status) != 0)
            return std::unexpected(errno);
        if (!S_ISDIR(status.st_mode))
            return std::unexpected(ENOTDIR);
    }
    return {};
}

SystemError saveFileError(const QSaveFile &file)
{
    return {QStringLiteral("QFileDevice"), qint64(file.error()), file.errorString()};
}

} // namespace

QString FileIgnoreRuleRepository::defaultFilePath(const StandardLocations &locations)
{
    return locations.ignoreRulesDirectory() + u'/' + fileName();
}

FileIgnoreRuleRepository::FileIgnoreRuleRepository(QString filePath)
    : m_filePath(std::move(filePath)), m_executor(QStringLiteral("FileIgnoreRuleRepository"))
{
}

QFuture<IgnoreRuleRepository::LoadResult> FileIgnoreRuleRepository::load()
{
    return m_executor.run([filePath = m_filePath] { return readDocument(filePath); });
}

QFuture<IgnoreRuleRepository::SaveResult> FileIgnoreRuleRepository::save(const IgnoreRuleDocument &document)
{
    return m_executor.run([filePath = m_filePath, document] { return writeDocument(filePath, document); });
}

std::expected<void, IgnoreRuleRepositoryError>
FileIgnoreRuleRepository::validate(const IgnoreRuleDocument &document)
{
    return document.validate();
}

IgnoreRuleRepository::LoadResult FileIgnoreRuleRepository::readDocument(const QString &filePath)
{
    const OpenedFile opened = openForReading(QFile::encodeName(filePath));
    if (opened.absent)
        return IgnoreRuleDocument{};
    if (opened.descriptor < 0)
        return std::unexpected(
            IgnoreRuleRepositoryError::readFailed(filePath, SystemError::fromErrno(opened.error)));

    const std::expected<QByteArray, int> bytes = readAll(opened.descriptor);
    ::close(opened.descriptor);
    if (!bytes)
        return std::unexpected(
            IgnoreRuleRepositoryError::readFailed(filePath, SystemError::fromErrno(bytes.error())));

    Json json;
    try {
        json = Json::parse(bytes->cbegin(), bytes->cend());
    } catch (const Json::parse_error &parseError) {
        return std::unexpected(IgnoreRuleRepositoryError::malformedDocument(
            QCoreApplication::translate("FileIgnoreRuleRepository", "第 %1 字节附近不是有效的 JSON")
                .arg(qulonglong(parseError.byte))));
    }

    // The version alone first, so that a newer file of another shape still says which version it is.
    const std::expected<qint64, IgnoreRuleRepositoryError> version =
        IgnoreRuleDocument::schemaVersionOf(json);
    if (!version)
        return std::unexpected(version.error());
    if (*version != IgnoreRuleDocument::currentSchemaVersion)
        return std::unexpected(IgnoreRuleRepositoryError::unknownSchema(*version));

    LoadResult document = IgnoreRuleDocument::fromJson(json);
    if (!document)
        return document;
    if (const auto valid = validate(*document); !valid)
        return std::unexpected(valid.error());
    return document;
}

IgnoreRuleRepository::SaveResult FileIgnoreRuleRepository::writeDocument(const QString &filePath,
                                                                         const IgnoreRuleDocument &document)
{
    if (const auto valid = validate(document); !valid)
        return valid;

    const QString folder = QFileInfo(filePath).path();
    if (const auto made = makeDirectories(folder); !made)
        return std::unexpected(
            IgnoreRuleRepositoryError::folderCreationFailed(folder, SystemError::fromErrno(made.error())));

    const std::string text = document.toJson().dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(IgnoreRuleRepositoryError::writeFailed(filePath, saveFileError(file)));
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        return std::unexpected(IgnoreRuleRepositoryError::writeFailed(filePath, saveFileError(file)));
    return {};
}
