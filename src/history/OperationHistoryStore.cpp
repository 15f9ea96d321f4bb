/*
 * Keeps the operation history in one file with a cached copy in memory. The public calls queue
 * work on an executor, and the work runs on a shared State that holds the paths, the file access,
 * the encoder and the cache. State takes no lock, so its tasks must not overlap. Every change
 * follows one order: build a new document, persist it, and only then replace the cache, so a
 * failed write leaves the cache at the last good document.
 */
#include "OperationHistoryStore.h"

#include "HistoryLogging.h"
#include "OperationHistoryLegacyImport.h"
#include "OperationHistoryOrder.h"
#include "OperationHistoryEnvelope.h"

#include <QCoreApplication>
#include <QFileInfo>

OperationHistoryStore::OperationHistoryStore(OperationHistoryPaths paths, qsizetype maximumEntryCount,
                                             std::shared_ptr<const OperationHistoryFileAccessing> files,
                                             std::shared_ptr<const OperationHistoryRecordEncoder> encoder)
    : m_state(std::make_shared<State>(
          State{std::move(paths), maximumEntryCount, std::move(files), std::move(encoder), std::nullopt})),
      m_executor(QStringLiteral("OperationHistoryStore"))
{
}

QFuture<OperationHistoryReading::LoadResult> OperationHistoryStore::load()
{
    // The task captures the state's shared pointer instead of this, so the state stays alive for
    // as long as the task needs it.
    return m_executor.run([state = m_state] { return state->load(); });
}

QFuture<OperationHistoryStore::AppendResult> OperationHistoryStore::append(const OperationHistoryRecord &record)
{
    return m_executor.run([state = m_state, record] { return state->append(record); });
}

QFuture<OperationHistoryReading::ChangeResult> OperationHistoryStore::clear()
{
    return m_executor.run([state = m_state] { return state->clear(); });
}

std::expected<OperationHistoryStoredDocument, OperationHistoryStoreError> OperationHistoryStore::State::loadDocument()
{
    if (cachedDocument)
        return *cachedDocument;
    // The file's existence decides, not whether it can be read. A damaged file returns its error
    // and does not fall through to the import, which would write a new document over it.
    if (files->fileExists(paths.historyFilePath)) {
        auto decoded = decodeUnifiedFile();
        // A failed read is not cached, so the next call tries the file again.
        if (decoded)
            cachedDocument = *decoded;
        return decoded;
    }
    const OperationHistoryLegacyImport imported =
        OperationHistoryLegacyImport::run(paths, *files, maximumEntryCount);
    OperationHistoryStoredDocument document;
    document.migrationNotes = imported.notices;
    for (const OperationHistoryRecord &record : imported.records)
        document.entries.append(OperationHistoryStoredDocument::kept(record, *encoder));
    // Writing the imported document makes the unified file exist, which keeps later loads from
    // importing again. If the write fails nothing is cached, and the next call repeats the import.
    // persist also fills in the placement, so the cache copy has to come after it.
    if (const auto written = persist(document); !written)
        return std::unexpected(written.error());
    cachedDocument = document;
    return document;
}

std::expected<OperationHistoryStoredDocument, OperationHistoryStoreError>
OperationHistoryStore::State::decodeUnifiedFile() const
{
    std::expected<OperationHistoryFileAccessing::VersionedData, SystemError> read =
        files->readVersionedData(paths.historyFilePath);
    if (!read)
        return std::unexpected(OperationHistoryStoreError::unifiedFileCorrupt(
            read.error().loggedTo(lcHistory(), "Reading the operation history failed").description));
    auto document = OperationHistoryStoredDocument::read(read->bytes, *encoder, read->version);
    // The records keep copies of their own texts; the file's bytes go before the records are sorted.
    read->bytes = QByteArray();
    // Order and limit are applied in memory only; reading does not rewrite the file.
    if (document)
        document->entries = OperationHistoryOrder::sortedAndLimited(std::move(document->entries), maximumEntryCount);
    return document;
}

std::expected<void, OperationHistoryStoreError>
OperationHistoryStore::State::persist(OperationHistoryStoredDocument &document) const
{
    const QString folder = QFileInfo(paths.historyFilePath).path();
    if (const auto made = files->createDirectory(folder); !made)
        return std::unexpected(OperationHistoryStoreError::persistenceFailed(
            made.error().loggedTo(lcHistory(), "Creating the operation history's folder failed").description));
    const OperationHistoryStoredDocument::Text text = document.text();
    qint64 size = 0;
    for (const QByteArrayView piece : text.pieces())
        size += piece.size();
    // Refused before the write, so the existing file stays as it was. With a limit of 100 bytes, a
    // text of 100 is written and one of 101 is not.
    if (size > files->readByteLimit())
        return std::unexpected(OperationHistoryStoreError::persistenceFailed(
            QCoreApplication::translate("OperationHistory", "写入后文件将超过 %1 字节的读取上限，无法再读回，未写入")
                .arg(files->readByteLimit())));
    const auto written = files->writeStoredPiecesAtomically(
        text.storedPieces(document.placement), document.placement.fileVersion(), paths.historyFilePath);
    if (!written)
        return std::unexpected(OperationHistoryStoreError::persistenceFailed(
            written.error().loggedTo(lcHistory(), "Writing the operation history failed").description));
    // Updated only after a successful write, which is why the document is passed as non-const.
    // append compares this version with the file's to notice outside changes.
    document.placement = text.placedIn(*written);
    return {};
}

OperationHistoryReading::LoadResult OperationHistoryStore::State::load()
{
    const auto document = loadDocument();
    if (!document)
        return std::unexpected(document.error());
    // Hands out copies, so a caller changing its list does not alter the cache.
    return OperationHistoryLoadOutcome{document->entries, document->migrationNotes};
}

OperationHistoryStore::AppendResult OperationHistoryStore::State::append(const OperationHistoryRecord &record)
{
    // Written since this store last read or wrote it (by another copy of the application, say): the
    // record goes into the document there now, never into a stale copy written over it.
    if (cachedDocument && cachedDocument->placement.fileVersion() &&
        files->currentVersion(paths.historyFilePath) != cachedDocument->placement.fileVersion())
        cachedDocument.reset();
    // With no cache and no unified file, this runs the import first, so the first append adds to
    // the imported records instead of replacing them.
    const auto current = loadDocument();
    if (!current)
        return std::unexpected(current.error());
    // Works on a copy, so an early return below leaves the cache untouched.
    OperationHistoryStoredDocument updated = *current;
    updated.entries.prepend(OperationHistoryStoredDocument::kept(record, *encoder));
    // Applied after the insertion, so the new record counts towards the limit: with a maximum of 3
    // and 3 entries kept, 4 go in and 3 remain.
    updated.entries = OperationHistoryOrder::sortedAndLimited(std::move(updated.entries), maximumEntryCount);
    if (const auto written = persist(updated); !written)
        return written;
    cachedDocument = std::move(updated);
    return {};
}

OperationHistoryReading::ChangeResult OperationHistoryStore::State::clear()
{
    // Used when there is neither a cache nor a file that decodes, so a damaged history can still
    // be cleared. Otherwise the stored version is carried over.
    qint64 legacyMigrationVersion = OperationHistoryEnvelope::currentLegacyMigrationVersion;
    if (cachedDocument) {
        legacyMigrationVersion = cachedDocument->legacyMigrationVersion;
    } else if (files->fileExists(paths.historyFilePath)) {
        if (const auto stored = decodeUnifiedFile())
            legacyMigrationVersion = stored->legacyMigrationVersion;
    }

    // The older files go first, so a failed removal returns while the unified file and the cache
    // are unchanged. The first file may already be gone by then; a repeated clear skips it and
    // goes on.
    for (const QString &legacyFile : {paths.legacyCleanupFilePath, paths.legacyUninstallFilePath}) {
        if (!files->fileExists(legacyFile))
            continue;
        if (const auto removed = files->removeItem(legacyFile); !removed)
            return std::unexpected(OperationHistoryStoreError::persistenceFailed(
                QCoreApplication::translate("OperationHistory", "旧版操作记录未能删除；统一历史未改动：%1")
                    .arg(removed.error().loggedTo(lcHistory(), "Removing an older history file failed").description)));
    }

    // Starts from a fresh document, so no entry or placement of the old one is carried over. The
    // emptied document is written rather than the file deleted, because a missing file would start
    // the import on the next load.
    OperationHistoryStoredDocument cleared;
    cleared.legacyMigrationVersion = legacyMigrationVersion;
    cleared.migrationNotes = {OperationHistoryEnvelope::clearedNotice()};
    if (const auto written = persist(cleared); !written)
        return written;
    cachedDocument = std::move(cleared);
    return {};
}
