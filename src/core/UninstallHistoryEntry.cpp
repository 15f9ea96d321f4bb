/*
 * Converts uninstall summaries to and from JSON. Writing goes entry by entry through toJson();
 * reading hands entryFromJson to JsonObjectReader as the recipe for one entry. Both directions
 * spell the same nine keys, so a key changed on one side must change on the other.
 */
#include "UninstallHistoryEntry.h"

#include "JsonObjectReader.h"
#include "StoredDate.h"
#include "UuidText.h"

namespace {

UninstallHistoryEntry entryFromJson(JsonObjectReader &reader)
{
    UninstallHistoryEntry entry;
    entry.id = reader.uuid("id");
    entry.applicationName = reader.string("applicationName");
    entry.bundleIdentifier = reader.string("bundleIdentifier");
    entry.finishedAt = reader.iso8601Date("finishedAt");
    entry.applicationMoved = reader.boolean("applicationMoved");
    entry.movedResidueCount = reader.integer("movedResidueCount");
    entry.movedBytes = reader.integer("movedBytes");
    entry.failedCount = reader.integer("failedCount");
    entry.cancelled = reader.boolean("cancelled");
    return entry;
}

} // namespace

nlohmann::json UninstallHistoryEntry::toJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json["applicationMoved"] = applicationMoved;
    json["applicationName"] = applicationName.toStdString();
    json["bundleIdentifier"] = bundleIdentifier.toStdString();
    json["cancelled"] = cancelled;
    json["failedCount"] = failedCount;
    // Whole seconds only: a finish time of 05:07:01.250 is written as 05:07:01, so an entry read
    // back may not equal the one written.
    json["finishedAt"] = StoredDate::toIso8601(finishedAt).toStdString();
    json["id"] = UuidText::of(id).toStdString();
    json["movedBytes"] = movedBytes;
    json["movedResidueCount"] = movedResidueCount;
    return json;
}

nlohmann::json UninstallHistoryEntry::listToJson(const QList<UninstallHistoryEntry> &entries)
{
    // Starts as an array, so that an empty list is written as [] and not as null.
    nlohmann::json json = nlohmann::json::array();
    for (const UninstallHistoryEntry &entry : entries)
        json.push_back(entry.toJson());
    return json;
}

std::expected<QList<UninstallHistoryEntry>, QString>
UninstallHistoryEntry::listFromJson(const nlohmann::json &json)
{
    auto [entries, failure] = JsonObjectReader::arrayDocument(json, entryFromJson);
    // All or nothing: one failure discards the entries already read.
    if (failure)
        return std::unexpected(*failure);
    return entries;
}
