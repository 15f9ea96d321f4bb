/*
 * Turns the history envelope into bytes and back. Writing has two routes that must name the same
 * members: toJson builds a JSON tree, while encoded joins the records' own texts inside a printed
 * frame. Reading runs from decoded through the strict parser to fromDocument, which lets fromJson
 * fill the fields and then asks the reader whether anything failed.
 */
#include "OperationHistoryEnvelope.h"

#include "OperationHistoryDocumentText.h"
#include "OperationHistoryJson.h"
#include "OperationHistoryRecordEncoder.h"
#include "StrictJsonParser.h"

#include <QCoreApplication>

QString OperationHistoryEnvelope::clearedNotice()
{
    return QCoreApplication::translate("OperationHistory",
                                       "操作记录已清空；旧版迁移标记已保留，旧版文件不会再次导入。");
}

nlohmann::json OperationHistoryEnvelope::toJson() const
{
    nlohmann::json records = nlohmann::json::array();
    for (const OperationHistoryRecord &record : entries)
        records.push_back(record.toJson());
    nlohmann::json json = nlohmann::json::object();
    json["schemaVersion"] = schemaVersion;
    json["legacyMigrationVersion"] = legacyMigrationVersion;
    json["migrationNotes"] = OperationHistoryJson::textList(migrationNotes);
    json["entries"] = std::move(records);
    return json;
}

// Returns no error itself, so the envelope is only usable once the caller has checked the reader's
// failure(), as fromDocument does.
OperationHistoryEnvelope OperationHistoryEnvelope::fromJson(JsonObjectReader reader)
{
    OperationHistoryEnvelope envelope;
    envelope.schemaVersion = reader.integer("schemaVersion");
    envelope.legacyMigrationVersion = reader.integer("legacyMigrationVersion");
    envelope.migrationNotes = reader.stringList("migrationNotes");
    envelope.entries = reader.objectList("entries", OperationHistoryRecord::fromJson);
    return envelope;
}

QByteArray OperationHistoryEnvelope::encoded() const
{
    const OperationHistoryRecordEncoder encoder;
    QList<QByteArray> entryTexts;
    for (const OperationHistoryRecord &record : entries)
        entryTexts.append(encoder.encoded(record));
    // One text was appended per entry, so the emptiness of entries picks the frame that fits
    // entryTexts. Both locals must live until the loop below has copied the views into bytes.
    const OperationHistoryDocumentText::Frame frame = OperationHistoryDocumentText::frame(
        schemaVersion, legacyMigrationVersion, migrationNotes, !entries.isEmpty());
    QByteArray bytes;
    for (const QByteArrayView piece : OperationHistoryDocumentText::pieces(frame, entryTexts))
        bytes.append(piece);
    return bytes;
}

std::expected<OperationHistoryEnvelope, QString>
OperationHistoryEnvelope::fromDocument(const nlohmann::json &document)
{
    JsonObjectReader reader(document, {});
    // The reader is handed over by value and asked for its failure afterwards, so this relies on
    // copies of a reader sharing what they noted.
    OperationHistoryEnvelope envelope = fromJson(reader);
    if (reader.failure())
        return std::unexpected(*reader.failure());
    return envelope;
}

std::expected<OperationHistoryEnvelope, QString> OperationHistoryEnvelope::decoded(const QByteArray &bytes)
{
    const std::expected<nlohmann::json, QString> json = StrictJsonParser::parse(bytes);
    if (!json)
        return std::unexpected(json.error());
    return fromDocument(*json);
}
