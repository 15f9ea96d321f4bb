#include "OperationHistoryEnvelope.h"

#include "OperationHistoryJson.h"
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
    // nlohmann's objects keep their keys sorted.
    const std::string text = toJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::expected<qint64, QString> OperationHistoryEnvelope::schemaVersionOf(const nlohmann::json &document)
{
    return JsonObjectReader::versionOf(document, "schemaVersion");
}

std::expected<OperationHistoryEnvelope, QString>
OperationHistoryEnvelope::fromDocument(const nlohmann::json &document)
{
    JsonObjectReader reader(document, {});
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
