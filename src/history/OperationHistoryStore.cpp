#include "OperationHistoryStore.h"

#include "OperationHistoryLegacyImport.h"
#include "OperationHistoryOrder.h"
#include "StrictJsonParser.h"

#include <QCoreApplication>
#include <QFileInfo>

OperationHistoryStore::OperationHistoryStore(OperationHistoryPaths paths, qsizetype maximumEntryCount,
                                             std::shared_ptr<const OperationHistoryFileAccessing> files)
    : m_state(std::make_shared<State>(State{std::move(paths), maximumEntryCount, std::move(files), std::nullopt})),
      m_executor(QStringLiteral("OperationHistoryStore"))
{
}

QFuture<OperationHistoryReading::LoadResult> OperationHistoryStore::load()
{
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

std::expected<OperationHistoryEnvelope, OperationHistoryStoreError> OperationHistoryStore::State::loadEnvelope()
{
    if (cachedEnvelope)
        return *cachedEnvelope;
    if (files->fileExists(paths.historyFilePath)) {
        auto decoded = decodeUnifiedFile();
        if (decoded)
            cachedEnvelope = *decoded;
        return decoded;
    }
    const OperationHistoryLegacyImport imported =
        OperationHistoryLegacyImport::run(paths, *files, maximumEntryCount);
    OperationHistoryEnvelope envelope;
    envelope.migrationNotes = imported.notices;
    envelope.entries = imported.records;
    if (const auto written = persist(envelope); !written)
        return std::unexpected(written.error());
    cachedEnvelope = envelope;
    return envelope;
}

std::expected<OperationHistoryEnvelope, OperationHistoryStoreError>
OperationHistoryStore::State::decodeUnifiedFile() const
{
    const std::expected<QByteArray, SystemError> bytes = files->readData(paths.historyFilePath);
    if (!bytes)
        return std::unexpected(OperationHistoryStoreError::unifiedFileUnreadable(bytes.error().description));
    const std::expected<nlohmann::json, QString> document = StrictJsonParser::parse(*bytes);
    if (!document)
        return std::unexpected(OperationHistoryStoreError::unifiedFileCorrupt(document.error()));
    // The version alone first: a document of another version is refused as such, whatever its shape.
    const std::expected<qint64, QString> version = OperationHistoryEnvelope::schemaVersionOf(*document);
    if (!version)
        return std::unexpected(OperationHistoryStoreError::unifiedFileCorrupt(version.error()));
    if (*version != OperationHistoryEnvelope::currentSchemaVersion)
        return std::unexpected(OperationHistoryStoreError::unsupportedSchemaVersion(*version));
    std::expected<OperationHistoryEnvelope, QString> envelope =
        OperationHistoryEnvelope::fromDocument(*document);
    if (!envelope)
        return std::unexpected(OperationHistoryStoreError::unifiedFileCorrupt(envelope.error()));
    envelope->entries = OperationHistoryOrder::sortedAndLimited(std::move(envelope->entries), maximumEntryCount);
    return *envelope;
}

std::expected<void, OperationHistoryStoreError>
OperationHistoryStore::State::persist(const OperationHistoryEnvelope &envelope) const
{
    const QString folder = QFileInfo(paths.historyFilePath).path();
    if (const auto made = files->createDirectory(folder); !made)
        return std::unexpected(OperationHistoryStoreError::persistenceFailed(made.error().description));
    if (const auto written = files->writeAtomically(envelope.encoded(), paths.historyFilePath); !written)
        return std::unexpected(OperationHistoryStoreError::persistenceFailed(written.error().description));
    return {};
}

OperationHistoryReading::LoadResult OperationHistoryStore::State::load()
{
    const auto envelope = loadEnvelope();
    if (!envelope)
        return std::unexpected(envelope.error());
    return OperationHistoryLoadOutcome{envelope->entries, envelope->migrationNotes};
}

OperationHistoryStore::AppendResult OperationHistoryStore::State::append(const OperationHistoryRecord &record)
{
    const auto current = loadEnvelope();
    if (!current)
        return std::unexpected(current.error());
    OperationHistoryEnvelope updated = *current;
    updated.schemaVersion = OperationHistoryEnvelope::currentSchemaVersion;
    updated.entries.prepend(record);
    updated.entries = OperationHistoryOrder::sortedAndLimited(std::move(updated.entries), maximumEntryCount);
    if (const auto written = persist(updated); !written)
        return written;
    cachedEnvelope = std::move(updated);
    return {};
}

OperationHistoryReading::ChangeResult OperationHistoryStore::State::clear()
{
    qint64 legacyMigrationVersion = OperationHistoryEnvelope::currentLegacyMigrationVersion;
    if (cachedEnvelope) {
        legacyMigrationVersion = cachedEnvelope->legacyMigrationVersion;
    } else if (files->fileExists(paths.historyFilePath)) {
        if (const auto stored = decodeUnifiedFile())
            legacyMigrationVersion = stored->legacyMigrationVersion;
    }

    for (const QString &legacyFile : {paths.legacyCleanupFilePath, paths.legacyUninstallFilePath}) {
        if (!files->fileExists(legacyFile))
            continue;
        if (const auto removed = files->removeItem(legacyFile); !removed)
            return std::unexpected(OperationHistoryStoreError::persistenceFailed(
                QCoreApplication::translate("OperationHistory", "旧版操作记录未能删除；统一历史未改动：%1")
                    .arg(removed.error().description)));
    }

    OperationHistoryEnvelope cleared;
    cleared.legacyMigrationVersion = legacyMigrationVersion;
    cleared.migrationNotes = {OperationHistoryEnvelope::clearedNotice()};
    if (const auto written = persist(cleared); !written)
        return written;
    cachedEnvelope = std::move(cleared);
    return {};
}
