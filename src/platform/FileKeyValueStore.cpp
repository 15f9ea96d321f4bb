/*
 * Keeps settings in a map that is loaded once from a JSON file and written back whole after each
 * change. The constructor decides, from how the read and the parse went, whether the file may be
 * written at all, and records it in m_writesThrough. object() answers from the map alone, while
 * set() and remove() change the map and then call writeBack(), which does nothing when that flag
 * is false.
 */
#include "FileKeyValueStore.h"

#include "JsonSettingsFormat.h"
#include "PlatformLogging.h"
#include "StandardLocations.h"
#include "StoredFileReader.h"
#include "StoredFileSetAside.h"
#include "StoredFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// Moves the entry to a free name beside it that says when it was set aside
// ("defaults-damaged-20261214-153000.json"); nothing when no name could be taken.
std::optional<QString> moveSettingsFileAside(const QString &path)
{
    // For "defaults.json" the stem ends in "defaults-damaged-" and the time, and ".json" is passed
    // separately. Only the last suffix is split off, so "a.b.json" keeps "a.b" in its stem.
    const QFileInfo info(path);
    const QString stem =
        info.dir().filePath(info.completeBaseName() + u"-damaged-" +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    return StoredFileSetAside::move(path, stem, info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
}

// A read that failed because of what stands at the path (not a regular file, a link, a folder, far
// too large), rather than because it could not be read at all.
bool settingsFileIsUnusable(const SystemError &error)
{
    if (error.domain == StoredFileReader::errorDomain())
        return true;
    // ELOOP is what opening a link without following it gives, and EISDIR what reading a folder
    // gives. Other codes, such as EACCES, say nothing about the content, so the file must stay
    // where it is.
    const std::optional<int> code = error.posixCode();
    return code && (*code == ELOOP || *code == EISDIR);
}

} // namespace

FileKeyValueStore::FileKeyValueStore(const QString &filePath) : m_filePath(filePath)
{
    const std::expected<QByteArray, SystemError> bytes =
        StoredFileReader::readWithoutFollowing(filePath, byteLimit);
    // No file yet is the normal first start: the map stays empty and the first change creates the
    // file.
    if (!bytes && bytes.error().posixCode() == ENOENT) {
        m_writesThrough = true;
        return;
    }
    // Returning here leaves m_writesThrough false, so a file whose content is unknown is never
    // replaced.
    if (!bytes && !settingsFileIsUnusable(bytes.error())) {
        qCWarning(lcPlatform,
                  "The settings file %s cannot be read (%s); it is left as it is and changes are "
                  "kept in memory for this run.",
                  qUtf8Printable(filePath), qUtf8Printable(bytes.error().description));
        return;
    }
    // An unusable entry and a failed parse are joined into one error here, so both take the same
    // way through setting aside below.
    std::expected<QVariantMap, QString> parsed =
        bytes ? JsonSettingsFormat::parse(*bytes) : std::unexpected(bytes.error().description);
    if (parsed) {
        m_values = *std::move(parsed);
        m_writesThrough = true;
        return;
    }
    // The move has to succeed before writing is allowed; otherwise the first change would replace
    // the old entry.
    m_setAsidePath = moveSettingsFileAside(filePath);
    if (!m_setAsidePath) {
        qCWarning(lcPlatform,
                  "The settings file %s cannot be used (%s) nor moved aside; it is left as it is and "
                  "changes are kept in memory for this run.",
                  qUtf8Printable(filePath), qUtf8Printable(parsed.error()));
        return;
    }
    qCWarning(lcPlatform, "The settings file %s cannot be used (%s); it was moved to %s and a new one begun.",
              qUtf8Printable(filePath), qUtf8Printable(parsed.error()), qUtf8Printable(*m_setAsidePath));
    // The path is free now. The map is still empty, and the new file appears with the first
    // change.
    m_writesThrough = true;
}

FileKeyValueStore::~FileKeyValueStore() = default;

QString FileKeyValueStore::defaultFilePath()
{
    return StandardLocations::live().userDefaultsFile();
}

std::optional<QVariant> FileKeyValueStore::object(const QString &key) const
{
    const auto found = m_values.constFind(key);
    // A missing key gives nothing, which differs from a key stored with a null value.
    return found == m_values.cend() ? std::nullopt : std::optional<QVariant>(*found);
}

void FileKeyValueStore::set(const QString &key, const QVariant &value)
{
    // The map changes first and keeps the new value even when the write fails.
    m_values.insert(key, value);
    writeBack();
}

void FileKeyValueStore::remove(const QString &key)
{
    m_values.remove(key);
    writeBack();
}

void FileKeyValueStore::writeBack()
{
    if (!m_writesThrough)
        return;
    // The folder may not exist before the first write.
    QDir().mkpath(QFileInfo(m_filePath).path());
    // A failed write is only logged. The flag stays true, so the next change writes the whole map
    // again, including what was missed.
    if (const auto written = StoredFileWriter::replace(m_filePath, JsonSettingsFormat::encoded(m_values));
        !written)
        qCWarning(lcPlatform, "The settings file %s could not be written (%s).", qUtf8Printable(m_filePath),
                  qUtf8Printable(written.error().description));
}
