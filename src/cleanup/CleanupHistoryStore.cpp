/*
 * Keeps the cleanup history as one JSON file, read in full by every call and rewritten in full by
 * an append. Calls post their work to one serial worker, so this object's read, change and write
 * steps do not interleave. Both append forms go through appendNow, which starts with readEntries;
 * a failed read ends the append before anything is written.
 */
#include "CleanupHistoryStore.h"

#include "CleanupLogging.h"

#include "StoredFileReader.h"
#include "StoredFileWriter.h"
#include "StrictJsonParser.h"
#include "SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

using Kind = CleanupHistoryStoreError::Kind;

QString CleanupHistoryStore::defaultFilePath(const StandardLocations &locations)
{
    return locations.mireluneDataDirectory() + u"/cleanup-history.json";
}

// A negative limit becomes 0, and an append then writes an empty list.
CleanupHistoryStore::CleanupHistoryStore(QString filePath, qsizetype maximumEntryCount)
    : m_filePath(std::move(filePath)), m_maximumEntryCount(qMax<qsizetype>(0, maximumEntryCount))
{
}

QFuture<QList<CleanupHistoryEntry>> CleanupHistoryStore::load()
{
    // The error is dropped here, so a caller cannot tell an unreadable history from an empty one.
    return m_worker.run([this] { return readEntries().value_or(QList<CleanupHistoryEntry>()); });
}

QFuture<std::expected<void, CleanupHistoryStoreError>> CleanupHistoryStore::append(CleanupHistoryEntry entry)
{
    return m_worker.run([this, entry = std::move(entry)] { return appendNow(entry); });
}

QFuture<std::expected<void, CleanupHistoryAppendError>>
CleanupHistoryStore::append(CleanupHistoryEntry entry, OperationPlan, std::optional<ExecutionReceipt>,
                            std::optional<QString>, ExecutionResultSet)
{
    return m_worker.run([this, entry = std::move(entry)]() -> std::expected<void, CleanupHistoryAppendError> {
        const auto appended = appendNow(entry);
        // This form's error carries only the description text; the kind and path are no longer
        // separate fields.
        if (!appended)
            return std::unexpected(CleanupHistoryAppendError{appended.error().description()});
        return {};
    });
}

std::expected<QList<CleanupHistoryEntry>, CleanupHistoryStoreError> CleanupHistoryStore::readEntries() const
{
    // No file (or no folder for it) is an empty history; anything else that keeps the file from being
    // read is a failure.
    struct stat status;
    // ENOTDIR means a parent in the path is not a folder. Other stat failures, such as EACCES, go
    // on to the read, which reports them.
    if (::stat(QFile::encodeName(m_filePath).constData(), &status) != 0 &&
        (errno == ENOENT || errno == ENOTDIR))
        return QList<CleanupHistoryEntry>();
    const std::expected<QByteArray, SystemError> bytes = StoredFileReader::read(m_filePath);
    if (!bytes)
        return std::unexpected(
            CleanupHistoryStoreError{
                Kind::unreadableFile, m_filePath,
                bytes.error().loggedTo(lcCleanup(), "Reading the cleanup history failed").description});
    const std::expected<nlohmann::json, QString> json = StrictJsonParser::parse(*bytes);
    if (!json)
        return std::unexpected(CleanupHistoryStoreError{Kind::undecodableFile, m_filePath, json.error()});
    auto entries = CleanupHistoryEntry::listFromJson(*json);
    if (!entries)
        return std::unexpected(CleanupHistoryStoreError{Kind::undecodableFile, m_filePath, entries.error()});
    return std::move(*entries);
}

std::expected<void, CleanupHistoryStoreError>
CleanupHistoryStore::appendNow(const CleanupHistoryEntry &entry) const
{
    auto entries = readEntries();
    if (!entries)
        return std::unexpected(entries.error());
    entries->prepend(entry);
    // Trimming follows the prepend, so the oldest entry goes: at a limit of 50, a full list grows
    // to 51 and loses its last.
    if (entries->size() > m_maximumEntryCount)
        entries->resize(m_maximumEntryCount);

    // mkpath also succeeds when the folder already exists.
    const QString folder = QFileInfo(m_filePath).path();
    if (!QDir().mkpath(folder))
        return std::unexpected(CleanupHistoryStoreError{
            Kind::folderNotCreated, folder,
            SystemError::fromErrno(errno).loggedTo(lcCleanup(), "Creating the cleanup history's folder failed").description});
    // The named string owns the bytes that the view below points at.
    const std::string text = CleanupHistoryEntry::listToJson(*entries).dump(2);
    if (const auto written =
            StoredFileWriter::replace(m_filePath, QByteArrayView(text.data(), qsizetype(text.size())));
        !written)
        return std::unexpected(CleanupHistoryStoreError{
            Kind::notWritten, m_filePath,
            written.error().loggedTo(lcCleanup(), "Writing the cleanup history failed").description});
    return {};
}
