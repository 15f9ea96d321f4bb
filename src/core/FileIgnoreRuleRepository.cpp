#include "FileIgnoreRuleRepository.h"

#include "CoreLogging.h"
#include "StoredFileReader.h"
#include "StrictJsonParser.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

using Json = nlohmann::json;

// A path that is not there at all, reached through folders that could all be searched: a first
// start. ENOENT alone also comes from a link whose target is missing (a volume that is not mounted,
// say), which is no first start.
bool isAbsent(const QString &path, const SystemError &readError)
{
    if (readError.kind() != SystemErrorKind::notFound)
        return false;
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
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
    const std::expected<QByteArray, SystemError> bytes = StoredFileReader::read(filePath);
    if (!bytes) {
        if (isAbsent(filePath, bytes.error()))
            return IgnoreRuleDocument{};
        return std::unexpected(IgnoreRuleRepositoryError::readFailed(
            filePath, bytes.error().loggedTo(lcCore(), "Reading the ignore list failed")));
    }

    const std::expected<Json, QString> json = StrictJsonParser::parse(*bytes);
    if (!json)
        return std::unexpected(IgnoreRuleRepositoryError::malformedDocument(json.error()));

    // The version alone first, so that a newer file of another shape still says which version it is.
    const std::expected<qint64, IgnoreRuleRepositoryError> version =
        IgnoreRuleDocument::schemaVersionOf(*json);
    if (!version)
        return std::unexpected(version.error());
    if (*version != IgnoreRuleDocument::currentSchemaVersion)
        return std::unexpected(IgnoreRuleRepositoryError::unknownSchema(*version));

    LoadResult document = IgnoreRuleDocument::fromJson(*json);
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
            IgnoreRuleRepositoryError::folderCreationFailed(
                folder, SystemError::fromErrno(made.error()).loggedTo(lcCore(), "Creating the ignore list's folder failed")));

    const std::string text = document.toJson().dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.commit())
        return std::unexpected(IgnoreRuleRepositoryError::writeFailed(
            filePath, SystemError::fromFileDevice(file).loggedTo(lcCore(), "Writing the ignore list failed")));
    return {};
}
