/*
 * Keeps the ignore rules in one JSON document on disk and folds a save into whatever the file
 * holds by then. Loads and saves queue on the same executor and share one remembered state, so a
 * save compares the file with what the previous job left. Reading goes from bytes to JSON, then
 * the schema version, the rules and validation, stopping at the first failure. Saving reads the
 * file again when its version has changed, merges if needed, validates, makes the folder and
 * replaces the file. The remembered state takes on the caller's new document once the write has
 * succeeded.
 */
#include "FileIgnoreRuleRepository.h"

#include "CoreLogging.h"
#include "StoredFileReader.h"
#include "StoredFileWriter.h"
#include "StrictJsonParser.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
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
    // lstat succeeds on a link whose target is missing, so only a name with no entry at all counts
    // as absent.
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

// Creates the folder and every missing folder above it.
std::expected<void, int> makeDirectories(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat existing;
    if (::stat(encoded.constData(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return {};
    // Starts at 1 so that the leading slash of an absolute path does not yield an empty prefix:
    // "/a/b" tries "/a" at end 2 and "/a/b" at end 4.
    for (qsizetype end = 1; end <= encoded.size(); ++end) {
        if (end < encoded.size() && encoded.at(end) != '/')
            continue;
        const QByteArray prefix = encoded.left(end);
        if (::mkdir(prefix.constData(), 0777) == 0)
            continue;
        // EEXIST is expected for the upper folders, and also covers a folder another process makes
        // in the meantime.
        if (errno != EEXIST)
            return std::unexpected(errno);
        struct stat status;
        if (::stat(prefix.constData(), &status) != 0)
            return std::unexpected(errno);
        // mkdir reports EEXIST for a plain file too; stat follows links, so a link to a folder is
        // accepted.
        if (!S_ISDIR(status.st_mode))
            return std::unexpected(ENOTDIR);
    }
    return {};
}

// The version of the regular file at the path now; nothing when there is none.
std::optional<StoredFileVersion> fileVersionAt(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return StoredFileVersion::of(status);
}

// `stored` with the change that turned `before` into `after`: the rules taken away (by id) removed,
// the rules added (by id) added unless a rule of the same kind is there already; newest first.
IgnoreRuleDocument ignoreRuleChangeApplied(const IgnoreRuleDocument &stored, const IgnoreRuleDocument &before,
                                           const IgnoreRuleDocument &after)
{
    const auto holdsID = [](const QList<IgnoreRule> &rules, const QUuid &id) {
        return std::any_of(rules.cbegin(), rules.cend(), [&id](const IgnoreRule &rule) { return rule.id == id; });
    };
    // With stored {A, B, X}, before {A, B} and after {A, C}, B goes, C is added and X, unknown to
    // the caller, stays: {A, X, C}.
    IgnoreRuleDocument merged = stored;
    merged.rules.removeIf([&](const IgnoreRule &rule) {
        return holdsID(before.rules, rule.id) && !holdsID(after.rules, rule.id);
    });
    for (const IgnoreRule &rule : after.rules) {
        const bool added = !holdsID(before.rules, rule.id);
        // Looks in the merged list, not the stored one, so two added rules of the same kind yield
        // one entry.
        const bool present = std::any_of(merged.rules.cbegin(), merged.rules.cend(), [&rule](const IgnoreRule &kept) {
            return kept.id == rule.id || kept.kind == rule.kind;
        });
        if (added && !present)
            merged.rules.append(rule);
    }
    // Stable, so rules created at the same moment keep their relative order from one save to the
    // next.
    std::stable_sort(merged.rules.begin(), merged.rules.end(),
                     [](const IgnoreRule &a, const IgnoreRule &b) { return a.createdAt > b.createdAt; });
    return merged;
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
    // The job holds its own copy of the path and a share of the state, so it does not reach back
    // into this object.
    return m_executor.run([filePath = m_filePath, known = m_known] {
        std::optional<StoredFileVersion> version;
        LoadResult loaded = readVersioned(filePath, version);
        // Both documents start out equal, which lets the next save write its document unmerged if
        // the file is unchanged. A failed load leaves the earlier state as it was.
        if (loaded)
            *known = Known{*loaded, *loaded, version};
        return loaded;
    });
}

QFuture<IgnoreRuleRepository::SaveResult> FileIgnoreRuleRepository::save(const IgnoreRuleDocument &document)
{
    return m_executor.run(
        [filePath = m_filePath, known = m_known, document] { return saveChange(filePath, *known, document); });
}

IgnoreRuleRepository::SaveResult FileIgnoreRuleRepository::saveChange(const QString &filePath,
                                                                      std::optional<Known> &known,
                                                                      const IgnoreRuleDocument &document)
{
    // Nothing read or written yet: the document is all there is to go by.
    IgnoreRuleDocument merged = document;
    if (known) {
        const std::optional<StoredFileVersion> now = fileVersionAt(filePath);
        if (now != known->version) {
            std::optional<StoredFileVersion> version;
            LoadResult current = readVersioned(filePath, version);
            // Returning here, before any write, leaves both the file and the remembered state
            // untouched.
            if (!current)
                return std::unexpected(current.error());
            // Only the file's side is refreshed; `given` stays, because the caller's change is
            // still measured from what it last loaded or saved.
            known->stored = std::move(*current);
            known->version = version;
        }
        // Also true after an earlier merge, even if the file has not changed since. With given {A,
        // B} and stored {A, B, X}, saving {B} takes away A alone and writes {B, X}; writing the
        // document as it stands would drop X.
        if (known->stored != known->given)
            merged = ignoreRuleChangeApplied(known->stored, known->given, document);
    }
    if (const auto written = writeDocument(filePath, merged); !written)
        return written;
    // `given` is the caller's document and not the merged one: the caller has not seen the foreign
    // rules, so their absence from its next save must not read as a removal.
    known = Known{document, merged, fileVersionAt(filePath)};
    return {};
}

std::expected<void, IgnoreRuleRepositoryError>
FileIgnoreRuleRepository::validate(const IgnoreRuleDocument &document)
{
    return document.validate();
}

IgnoreRuleRepository::LoadResult FileIgnoreRuleRepository::readDocument(const QString &filePath)
{
    std::optional<StoredFileVersion> version;
    return readVersioned(filePath, version);
}

IgnoreRuleRepository::LoadResult FileIgnoreRuleRepository::readVersioned(const QString &filePath,
                                                                         std::optional<StoredFileVersion> &fileVersion)
{
    std::optional<struct stat> status;
    const std::expected<QByteArray, SystemError> bytes =
        StoredFileReader::read(filePath, StoredFileReader::standardByteLimit, status);
    // Taken from the status the read hands back, not from a second lookup of the path. It is set
    // before the error check, so the caller's variable is overwritten on failure too.
    fileVersion = status ? std::optional(StoredFileVersion::of(*status)) : std::nullopt;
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
    // Runs the same check as writing does, so a document that parses but breaks a rule is refused
    // in both directions.
    if (const auto valid = validate(*document); !valid)
        return std::unexpected(valid.error());
    return document;
}

IgnoreRuleRepository::SaveResult FileIgnoreRuleRepository::writeDocument(const QString &filePath,
                                                                         const IgnoreRuleDocument &document)
{
    // Comes before any work on the disk, so an invalid document creates no folder and replaces no
    // file.
    if (const auto valid = validate(document); !valid)
        return valid;

    const QString folder = QFileInfo(filePath).path();
    if (const auto made = makeDirectories(folder); !made)
        return std::unexpected(
            IgnoreRuleRepositoryError::folderCreationFailed(
                folder, SystemError::fromErrno(made.error()).loggedTo(lcCore(), "Creating the ignore list's folder failed")));

    // The replace handler turns invalid UTF-8 into the replacement character, where the default
    // handler would make dump() throw.
    const std::string text = document.toJson().dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
    // The new file replaces the entry at the path (a link there is replaced, not written through).
    if (const auto written =
            StoredFileWriter::replace(filePath, QByteArrayView(text.data(), qsizetype(text.size())));
        !written)
        return std::unexpected(IgnoreRuleRepositoryError::writeFailed(
            filePath, written.error().loggedTo(lcCore(), "Writing the ignore list failed")));
    return {};
}
