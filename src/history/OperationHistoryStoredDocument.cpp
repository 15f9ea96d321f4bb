/*
 * Turns the bytes of a history file into the in-memory document, and the document back into the
 * pieces a write streams out. Reading hands the records to a collector while the parse runs, then
 * judges the parse, the envelope, the records and the version in that order. Writing starts from
 * text(), whose texts share their buffers with the records; storedPieces() looks those buffers up
 * in the old file's placement, and placedIn() works out the offsets for the file just written.
 */
#include "OperationHistoryStoredDocument.h"

#include "JsonObjectReader.h"
#include "OperationHistoryDocumentText.h"
#include "OperationHistoryEnvelope.h"
#include "StrictJsonParser.h"

#include <optional>

namespace {

// Takes the records in as the parser hands them over: the first failure is kept (later records are
// not decoded), but the parse goes on, since the document as a whole is judged first.
class OperationHistoryEntryCollector
{
public:
    // The encoder is held by reference and the file's bytes as a view, so both must outlive the
    // collector.
    OperationHistoryEntryCollector(const OperationHistoryRecordEncoder &encoder, QByteArrayView file,
                                   std::optional<OperationHistoryFileVersion> fileVersion)
        : m_encoder(encoder), m_file(file), m_placement(fileVersion)
    {
    }

    void take(std::size_t index, nlohmann::json &&value, QByteArrayView text)
    {
        if (m_failure)
            return;
        // Owning the value here frees its JSON tree when the call returns, so decoded records do
        // not pile up during the parse.
        const nlohmann::json json = std::move(value);
        // The index becomes part of the path the reader is given: index 2 yields "entries[2]".
        JsonObjectReader reader(json, QStringLiteral("entries[%1]").arg(qulonglong(index)));
        const OperationHistoryRecord record = OperationHistoryRecord::fromJson(reader);
        if (reader.failure()) {
            m_failure = *reader.failure();
            return;
        }
        // Kept as it stands in the file when that is exactly how it is written; otherwise as the
        // encoder writes it.
        if (text == QByteArrayView(OperationHistoryDocumentText::entryText(json))) {
            // toByteArray() copies the bytes, so the kept record does not depend on the file's
            // buffer staying alive.
            m_entries.append(record.leftInText(text.toByteArray()));
            // The text is placed from the stored record because a placement knows a text by its
            // buffer address. The subtraction needs `text` to be a view into m_file: a text
            // starting 120 bytes in is placed at 120. A record encoded again below gets no offset,
            // so offsetOf() answers -1 for it.
            m_placement.place(m_entries.constLast().storedText, text.data() - m_file.data());
        } else
            m_entries.append(OperationHistoryStoredDocument::kept(record, m_encoder));
    }

    const std::optional<QString> &failure() const { return m_failure; }
    // Moving the list leaves the text buffers where they are, so the addresses in the placement
    // still match the records.
    QList<OperationHistoryRecord> takeEntries() { return std::move(m_entries); }
    OperationHistoryTextPlacement takePlacement() { return std::move(m_placement); }

private:
    const OperationHistoryRecordEncoder &m_encoder;
    const QByteArrayView m_file;
    QList<OperationHistoryRecord> m_entries;
    OperationHistoryTextPlacement m_placement;
    std::optional<QString> m_failure;
};

} // namespace

std::expected<OperationHistoryStoredDocument, OperationHistoryStoreError>
OperationHistoryStoredDocument::read(QByteArrayView bytes, const OperationHistoryRecordEncoder &encoder,
                                     std::optional<OperationHistoryFileVersion> fileVersion)
{
    OperationHistoryEntryCollector collector(encoder, bytes, fileVersion);
    // The sink captures the collector by reference and is called during parse(), so the collector
    // is complete only once that call has returned.
    const StrictJsonParser::ArrayElementSink sink = [&collector](std::size_t index, nlohmann::json &&value,
                                                                 QByteArrayView text) {
        collector.take(index, std::move(value), text);
    };
    const std::expected<nlohmann::json, QString> frame = StrictJsonParser::parse(bytes, "entries", sink);
    if (!frame)
        return std::unexpected(OperationHistoryStoreError::unifiedFileCorrupt(frame.error()));
    // The envelope's own keys come before its records, as when the document is decoded whole; the
    // version is looked at only once everything has decoded, so a document that does not decode is
    // damaged whatever version it names.
    const std::expected<OperationHistoryEnvelope, QString> envelope = OperationHistoryEnvelope::fromDocument(*frame);
    if (!envelope)
        return std::unexpected(OperationHistoryStoreError::unifiedFileCorrupt(envelope.error()));
    if (collector.failure())
        return std::unexpected(OperationHistoryStoreError::unifiedFileCorrupt(*collector.failure()));
    if (envelope->schemaVersion != OperationHistoryEnvelope::currentSchemaVersion)
        return std::unexpected(OperationHistoryStoreError::unsupportedSchemaVersion(envelope->schemaVersion));
    OperationHistoryStoredDocument document;
    document.legacyMigrationVersion = envelope->legacyMigrationVersion;
    document.migrationNotes = envelope->migrationNotes;
    document.entries = collector.takeEntries();
    document.placement = collector.takePlacement();
    return document;
}

OperationHistoryRecord OperationHistoryStoredDocument::kept(const OperationHistoryRecord &record,
                                                            const OperationHistoryRecordEncoder &encoder)
{
    // Already text only, so it is returned as it is: this saves encoding it again and keeps its
    // buffer, and with it any offset already placed. A record still holding its plan or receipt is
    // encoded even if it has a text.
    if (!record.storedText.isEmpty() && !record.plan.held() && !record.receipt.held())
        return record;
    return record.leftInText(encoder.encoded(record));
}

OperationHistoryStoredDocument::Text OperationHistoryStoredDocument::text() const
{
    Text text{OperationHistoryDocumentText::frame(OperationHistoryEnvelope::currentSchemaVersion,
                                                  legacyMigrationVersion, migrationNotes, !entries.isEmpty()),
              {}};
    text.entryTexts.reserve(entries.size());
    // Appending shares the record's buffer instead of copying it. The lookups by address in
    // storedPieces() and placedIn() depend on this.
    for (const OperationHistoryRecord &record : entries)
        text.entryTexts.append(record.storedText);
    return text;
}

QList<OperationHistoryFileAccessing::StoredPiece>
OperationHistoryStoredDocument::Text::storedPieces(const OperationHistoryTextPlacement &placement) const
{
    QList<OperationHistoryFileAccessing::StoredPiece> stored;
    const QList<QByteArrayView> views = pieces();
    stored.reserve(views.size());
    // Pieces of the frame, and texts this placement does not know, get -1. The same holds for all
    // pieces when the placement has no file version.
    for (const QByteArrayView piece : views)
        stored.append({piece, placement.offsetOf(piece)});
    return stored;
}

OperationHistoryTextPlacement
OperationHistoryStoredDocument::Text::placedIn(std::optional<OperationHistoryFileVersion> fileVersion) const
{
    OperationHistoryTextPlacement placement(fileVersion);
    // Offsets mean nothing without a version, and offsetOf() would give none out, so the walk is
    // skipped.
    if (!fileVersion)
        return placement;
    // The pieces hold the texts in order, between pieces of the frame.
    qint64 offset = 0;
    qsizetype next = 0;
    // The offset advances over frame pieces and texts alike. With pieces of 40, 100, 2 and 90
    // bytes, the second and fourth being texts, the texts are placed at 40 and 142. Matching on
    // address and size keeps a frame piece from being taken for a text, and `next` moves on only
    // after a match, so the order of entryTexts must be the order of the pieces.
    for (const QByteArrayView piece : pieces()) {
        if (next < entryTexts.size() && piece.data() == entryTexts[next].constData()
            && piece.size() == entryTexts[next].size())
            placement.place(entryTexts[next++], offset);
        offset += piece.size();
    }
    return placement;
}
