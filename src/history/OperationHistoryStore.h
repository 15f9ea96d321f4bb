#pragma once

#include "LocalOperationHistoryFileAccess.h"
#include "OperationHistoryPaths.h"
#include "OperationHistoryReading.h"
#include "OperationHistoryRecordEncoder.h"
#include "OperationHistoryStoredDocument.h"
#include "SerialExecutor.h"

#include <QFuture>

#include <memory>
#include <optional>

// The one persistent store of the operation history: the document "operation-history.json", the
// records newest first and at most `maximumEntryCount` of them. The first load or append that finds
// no document imports the two older summary files once and writes the result; the import never
// changes the older files. A document that cannot be read, or holds another format version, is
// reported and never written over by a load or an append; only clear() replaces it (and deletes the
// older files). Records are never changed after they are written, and no document is written that
// would be larger than the file access reads back (the write fails instead and the file stays).
//
// After the first successful operation the last document read or written is kept in memory, so loads
// touch no file; changes made to the file by others meanwhile are not seen until the next append,
// which first compares the file's version (device, inode, size, times) with the one it read or wrote
// and, when the file has changed, reads it again and adds its record to what is there now. What is kept is each
// record's stored text beside its summary (OperationHistoryStoredDocument): a write streams the texts
// of the records already stored and encodes only a new one; the records handed out by load() carry
// no plan and receipt, which the history detail decodes from the text when it shows a record.
//
// Serialised object: load, append and clear run one at a time, in call order, on the store's own
// worker; callers await the futures. Created once by the composition root and shared by the history
// page (as OperationHistoryReading) and the two history sinks; lives until the process ends.
class OperationHistoryStore final : public OperationHistoryReading
{
public:
    using AppendResult = std::expected<void, OperationHistoryStoreError>;

    static constexpr qsizetype standardMaximumEntryCount = 50;

    explicit OperationHistoryStore(
        OperationHistoryPaths paths = OperationHistoryPaths::standard(),
        qsizetype maximumEntryCount = standardMaximumEntryCount,
        std::shared_ptr<const OperationHistoryFileAccessing> files =
            std::make_shared<LocalOperationHistoryFileAccess>(),
        std::shared_ptr<const OperationHistoryRecordEncoder> encoder =
            std::make_shared<OperationHistoryRecordEncoder>());

    const OperationHistoryPaths &paths() const { return m_state->paths; }
    qsizetype maximumEntryCount() const { return m_state->maximumEntryCount; }

    QFuture<LoadResult> load() override;
    // Stores one record in its place by the history's order; the oldest beyond the cap are dropped
    // (the new record itself, when it is older than all kept ones). On failure nothing is kept.
    QFuture<AppendResult> append(const OperationHistoryRecord &record);
    // The same, handing over what `make` makes of the outcome, made in the same job.
    template <typename Make> auto append(const OperationHistoryRecord &record, Make make)
    {
        return m_executor.run([state = m_state, record, make = std::move(make)] { return make(state->append(record)); });
    }
    // Deletes the older summary files, then replaces the document with an empty one carrying the
    // migration marker and the single clearing notice.
    QFuture<ChangeResult> clear() override;

private:
    // Touched only by the store's jobs, one at a time.
    struct State
    {
        OperationHistoryPaths paths;
        qsizetype maximumEntryCount;
        std::shared_ptr<const OperationHistoryFileAccessing> files;
        std::shared_ptr<const OperationHistoryRecordEncoder> encoder;
        std::optional<OperationHistoryStoredDocument> cachedDocument;

        std::expected<OperationHistoryStoredDocument, OperationHistoryStoreError> loadDocument();
        std::expected<OperationHistoryStoredDocument, OperationHistoryStoreError> decodeUnifiedFile() const;
        // Writes the document; on success its placement is where its texts now stand.
        std::expected<void, OperationHistoryStoreError> persist(OperationHistoryStoredDocument &document) const;
        LoadResult load();
        AppendResult append(const OperationHistoryRecord &record);
        ChangeResult clear();
    };

    std::shared_ptr<State> m_state;
    SerialExecutor m_executor;
};
