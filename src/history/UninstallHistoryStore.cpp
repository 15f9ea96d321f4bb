/*
 * Changes the stored list by reading the whole file, editing it in memory and writing it back. The
 * public calls only hand jobs to the executor, and State does the file work through the file
 * access object it was given. One append's read and write form a single job, so two appends on the
 * same store cannot lose each other's entry.
 */
#include "UninstallHistoryStore.h"

#include "HistoryLogging.h"
#include "LegacySummaryFile.h"
#include "OperationHistoryPaths.h"

#include <QFileInfo>

using Kind = UninstallHistoryStoreError::Kind;

QString UninstallHistoryStore::defaultFilePath(const StandardLocations &locations)
{
    return OperationHistoryPaths::standard(locations).legacyUninstallFilePath;
}

// A negative limit becomes 0, which keeps the later resize valid; with 0, an append still succeeds
// but writes an empty list.
UninstallHistoryStore::UninstallHistoryStore(QString filePath, qsizetype maximumEntryCount,
                                             std::shared_ptr<const OperationHistoryFileAccessing> files)
    : m_state(std::make_shared<const State>(
          State{std::move(filePath), std::max<qsizetype>(0, maximumEntryCount), std::move(files)})),
      m_executor(QStringLiteral("UninstallHistoryStore"))
{
}

QFuture<QList<UninstallHistoryEntry>> UninstallHistoryStore::load()
{
    // The job captures the shared state, not the store itself. A read error becomes an empty list
    // here, so callers cannot tell a damaged file from no history.
    return m_executor.run([state = m_state] { return state->read().value_or(QList<UninstallHistoryEntry>()); });
}

QFuture<std::expected<void, UninstallHistoryStoreError>> UninstallHistoryStore::append(UninstallHistoryEntry entry)
{
    return m_executor.run([state = m_state, entry = std::move(entry)] { return state->append(entry); });
}

QFuture<std::expected<void, UninstallHistoryAppendError>>
UninstallHistoryStore::append(UninstallHistoryEntry entry, OperationPlan, std::optional<ExecutionReceipt>,
                              std::optional<QString>, ExecutionResultSet)
{
    // Runs the same State::append, then flattens its typed error to text because the interface's
    // error type carries only a description.
    return m_executor.run(
        [state = m_state, entry = std::move(entry)]() -> std::expected<void, UninstallHistoryAppendError> {
            const auto appended = state->append(entry);
            if (!appended)
                return std::unexpected(UninstallHistoryAppendError{appended.error().description()});
            return {};
        });
}

std::expected<QList<UninstallHistoryEntry>, UninstallHistoryStoreError> UninstallHistoryStore::State::read() const
{
    // A missing file counts as an empty history, not as damage, so the first append can create it.
    if (!files->fileExists(filePath))
        return QList<UninstallHistoryEntry>();
    auto entries = LegacySummaryFile::read<UninstallHistoryEntry>(filePath, *files);
    if (!entries)
        return std::unexpected(UninstallHistoryStoreError{Kind::damagedFile, entries.error()});
    return std::move(*entries);
}

std::expected<void, UninstallHistoryStoreError>
UninstallHistoryStore::State::append(const UninstallHistoryEntry &entry) const
{
    auto entries = read();
    // Leaving before any write is what preserves a file that could not be read.
    if (!entries)
        return std::unexpected(entries.error());
    entries->prepend(entry);
    // Newest entries come first, so cutting the tail drops the oldest: with a limit of 50, a full
    // list grows to 51 and loses its last.
    if (entries->size() > maximumEntryCount)
        entries->resize(maximumEntryCount);
    if (const auto made = files->createDirectory(QFileInfo(filePath).path()); !made)
        return std::unexpected(UninstallHistoryStoreError{
            Kind::notWritten, made.error().loggedTo(lcHistory(), "Creating the uninstall history's folder failed").description});
    if (const auto written = files->writeAtomically(LegacySummaryFile::encoded(*entries), filePath); !written)
        return std::unexpected(UninstallHistoryStoreError{
            Kind::notWritten, written.error().loggedTo(lcHistory(), "Writing the uninstall history failed").description});
    return {};
}
