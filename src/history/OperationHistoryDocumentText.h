#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <nlohmann/json.hpp>

// The bytes of the history document, put together from its records' texts: pretty-printed with two
// spaces per level and sorted keys, exactly as nlohmann prints the whole envelope, so that a
// document is written by streaming the texts of its records, which never change, into their frame.
// Pure, thread-safe.
namespace OperationHistoryDocumentText {

// A record's JSON value printed as an element of "entries": every line after the first indented by
// four spaces more than on its own. The value's strings hold no raw line breaks (JSON escapes them).
QByteArray entryText(const nlohmann::json &record);

// What stands before the first record's text and after the last one.
struct Frame
{
    QByteArray head;
    QByteArray tail;
};

Frame frame(qint64 schemaVersion, qint64 legacyMigrationVersion, const QStringList &migrationNotes,
            bool hasEntries);

// The whole document in the order it is written: the frame around the records' texts with their
// separators. The views point into `frame` and `entryTexts`, which must outlive them.
QList<QByteArrayView> pieces(const Frame &frame, const QList<QByteArray> &entryTexts);

} // namespace OperationHistoryDocumentText
