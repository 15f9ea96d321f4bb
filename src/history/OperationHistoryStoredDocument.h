#pragma once

#include "OperationHistoryDocumentText.h"
#include "OperationHistoryFileAccessing.h"
#include "OperationHistoryRecord.h"
#include "OperationHistoryRecordEncoder.h"
#include "OperationHistoryStoreError.h"
#include "OperationHistoryTextPlacement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <expected>

// The history document as the store keeps it in memory: the migration marker, the notices and the
// records, newest first, each with its stored text (the bytes it has in the file) and its plan and
// receipt left in that text. Since records never change, the document is written again by streaming those
// texts into their frame, and the memory held is about the file's size, not the decoded records'.
//
// Read strictly in one pass: the whole document is checked as a whole (strict JSON, then every
// required key and type of the envelope and of every record, then the format version), while each record is decoded
// from its own value as soon as it has been read and only its text is kept. Plain value, any thread.
struct OperationHistoryStoredDocument
{
    qint64 legacyMigrationVersion = 1;
    QStringList migrationNotes;
    QList<OperationHistoryRecord> entries;
    // Where the records' texts stand in the file this document was read from or last written to.
    OperationHistoryTextPlacement placement;

    // The document from the file's bytes, or why not: damaged (with the reader's text) or of another
    // version. A record whose text is not exactly what `encoder` writes (a file written elsewhere)
    // keeps the encoder's text instead, so the next write gives the bytes it always gave. The texts
    // kept as they stand are placed in `fileVersion`, the version the bytes were read from.
    static std::expected<OperationHistoryStoredDocument, OperationHistoryStoreError>
    read(QByteArrayView bytes, const OperationHistoryRecordEncoder &encoder,
         std::optional<OperationHistoryFileVersion> fileVersion = std::nullopt);

    // The record as the document keeps it, encoded once.
    static OperationHistoryRecord kept(const OperationHistoryRecord &record, const OperationHistoryRecordEncoder &encoder);

    // The document's bytes: its frame and its records' texts (shared with the records, not copied).
    struct Text
    {
        OperationHistoryDocumentText::Frame frame;
        QList<QByteArray> entryTexts;
        // In the order they are written; views into this Text.
        QList<QByteArrayView> pieces() const { return OperationHistoryDocumentText::pieces(frame, entryTexts); }
        // The same, each with where its bytes stand in the file of `placement`.
        QList<OperationHistoryFileAccessing::StoredPiece> storedPieces(const OperationHistoryTextPlacement &placement) const;
        // Where the records' texts stand in a file of `fileVersion` written from these pieces.
        OperationHistoryTextPlacement placedIn(std::optional<OperationHistoryFileVersion> fileVersion) const;
    };
    Text text() const;
};
