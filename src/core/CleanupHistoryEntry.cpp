/*
 * Converts run summaries to and from JSON, singly for writing and as a whole array both ways.
 * Reading hands entryFromJson to JsonObjectReader::arrayDocument, which returns the entries
 * together with an optional failure. The key names appear once in the reader and once in toJson,
 * and must stay the same in both.
 */
#include "CleanupHistoryEntry.h"

#include "JsonObjectReader.h"
#include "StoredDate.h"
#include "UuidText.h"

namespace {

// No read is checked here; listFromJson looks at the failure once, for the whole array.
CleanupHistoryEntry entryFromJson(JsonObjectReader &reader)
{
    CleanupHistoryEntry entry;
    entry.id = reader.uuid("id");
    entry.finishedAt = reader.iso8601Date("finishedAt");
    entry.requestedCount = reader.integer("requestedCount");
    entry.movedCount = reader.integer("movedCount");
    entry.failedCount = reader.integer("failedCount");
    entry.movedBytes = reader.integer("movedBytes");
    entry.cancelled = reader.boolean("cancelled");
    return entry;
}

} // namespace

nlohmann::json CleanupHistoryEntry::toJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json["cancelled"] = cancelled;
    json["failedCount"] = failedCount;
    json["finishedAt"] = StoredDate::toIso8601(finishedAt).toStdString();
    json["id"] = UuidText::of(id).toStdString();
    json["movedBytes"] = movedBytes;
    json["movedCount"] = movedCount;
    json["requestedCount"] = requestedCount;
    return json;
}

nlohmann::json CleanupHistoryEntry::listToJson(const QList<CleanupHistoryEntry> &entries)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    nlohmann::json json = nlohmann::json::array();
    for (const CleanupHistoryEntry &entry : entries)
        json.push_back(entry.toJson());
    return json;
}

std::expected<QList<CleanupHistoryEntry>, QString>
CleanupHistoryEntry::listFromJson(const nlohmann::json &json)
{
    auto [entries, failure] = JsonObjectReader::arrayDocument(json, entryFromJson);
    // One failure refuses the whole list, and entries already read are dropped.
    if (failure)
        return std::unexpected(*failure);
    return entries;
}
