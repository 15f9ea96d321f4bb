/*
 * Copies a plan item into plain strings and numbers, writes that copy as JSON and reads it back.
 * The item's conversion calls those of its identity, category and evidence, and the JSON nests in
 * the same way. The key strings are the stored format, so writer and reader must change together,
 * and documents already written still carry the old keys. The words for state, safety boundary and
 * item type are not turned back into enumerations here, so a word this build does not know is
 * still read and written unchanged.
 */
#include "OperationHistoryPlanItemSnapshot.h"

#include "OperationHistoryJson.h"

// Designated initialisers must follow the order in which the struct declares its fields, so
// reordering the header means reordering this list.
OperationHistoryIdentitySnapshot OperationHistoryIdentitySnapshot::of(const IdentitySnapshot &identity)
{
    return {
        .originalPath = identity.originalPath,
        .scanRootPath = identity.scanRootPath,
        .itemType = storedForm(identity.itemType),
        .deviceID = identity.deviceID,
        .inode = identity.inode,
        .allocatedBytes = identity.allocatedBytes,
        .logicalBytes = identity.logicalBytes,
        .modifiedSeconds = identity.modifiedSeconds,
        .modifiedNanoseconds = identity.modifiedNanoseconds,
        .bundleIdentifier = identity.bundleIdentifier,
    };
}

nlohmann::json OperationHistoryIdentitySnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    nlohmann::json json = nlohmann::json::object();
    json["originalPath"] = text(originalPath);
    json["scanRootPath"] = text(scanRootPath);
    json["itemType"] = text(itemType);
    // nlohmann::json stores a quint64 as an unsigned number, so even 18446744073709551615 is
    // written exactly; a cast to a signed type would turn it into -1.
    json["deviceID"] = deviceID;
    json["inode"] = inode;
    json["allocatedBytes"] = allocatedBytes;
    json["logicalBytes"] = logicalBytes;
    // Seconds and nanoseconds stay two integers. Joined into one double, a time such as 1700000000
    // s and 123456789 ns would need 19 digits, more than a double holds.
    json["modifiedSeconds"] = modifiedSeconds;
    json["modifiedNanoseconds"] = modifiedNanoseconds;
    // The only field here that may be absent; fromJson must therefore read it with optionalString
    // and not with string.
    putOptional(json, "bundleIdentifier", bundleIdentifier);
    return json;
}

// Makes no checks of its own: a missing or mistyped value is left to the reader.
OperationHistoryIdentitySnapshot OperationHistoryIdentitySnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryIdentitySnapshot snapshot;
    snapshot.originalPath = reader.string("originalPath");
    snapshot.scanRootPath = reader.string("scanRootPath");
    snapshot.itemType = reader.string("itemType");
    // Read as unsigned to match toJson, since the upper half of the 64-bit range does not fit a
    // signed number.
    snapshot.deviceID = reader.unsignedInteger("deviceID");
    snapshot.inode = reader.unsignedInteger("inode");
    snapshot.allocatedBytes = reader.integer("allocatedBytes");
    snapshot.logicalBytes = reader.integer("logicalBytes");
    snapshot.modifiedSeconds = reader.integer("modifiedSeconds");
    snapshot.modifiedNanoseconds = reader.integer("modifiedNanoseconds");
    snapshot.bundleIdentifier = reader.optionalString("bundleIdentifier");
    return snapshot;
}

// All four texts are written, even when empty. That there is no parent application at all is
// expressed one level up, by the item leaving out the whole object.
nlohmann::json OperationHistoryParentApplicationSnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    nlohmann::json json = nlohmann::json::object();
    json["id"] = text(id);
    json["name"] = text(name);
    json["path"] = text(path);
    json["bundleIdentifier"] = text(bundleIdentifier);
    return json;
}

OperationHistoryParentApplicationSnapshot
OperationHistoryParentApplicationSnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryParentApplicationSnapshot snapshot;
    snapshot.id = reader.string("id");
    snapshot.name = reader.string("name");
    snapshot.path = reader.string("path");
    snapshot.bundleIdentifier = reader.string("bundleIdentifier");
    return snapshot;
}

OperationHistoryPlanItemSnapshot OperationHistoryPlanItemSnapshot::of(const OperationPlanItem &item)
{
    OperationHistoryPlanItemSnapshot snapshot;
    snapshot.id = item.id;
    snapshot.state = storedForm(item.state);
    snapshot.category = OperationHistoryItemCategorySnapshot::of(item.category);
    snapshot.order = item.order;
    snapshot.identity = OperationHistoryIdentitySnapshot::of(item.identity);
    snapshot.evidence = OperationHistoryEvidenceSnapshot::of(item.evidence);
    snapshot.estimatedBytes = item.estimatedBytes;
    // An item without a parent application keeps the optional unset, which is not the same as a
    // parent with empty texts.
    if (item.parentApplication) {
        const OperationPlanParentApplication &parent = *item.parentApplication;
        // Filled by position: id, name, path, bundleIdentifier. The target fields are all QString,
        // so a changed order could compile and still mix them up.
        snapshot.parentApplication =
            OperationHistoryParentApplicationSnapshot{parent.id, parent.name, parent.path, parent.bundleIdentifier};
    }
    snapshot.safetyBoundary = storedForm(item.safetyBoundary);
    return snapshot;
}

nlohmann::json OperationHistoryPlanItemSnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    nlohmann::json json = nlohmann::json::object();
    json["id"] = text(id);
    json["state"] = text(state);
    json["category"] = category.toJson();
    // The position is stored as a number of its own and does not depend on where the item stands
    // in the plan's array.
    json["order"] = order;
    json["identity"] = identity.toJson();
    json["evidence"] = evidence.toJson();
    json["estimatedBytes"] = estimatedBytes;
    // Without a parent the key is left out rather than written as null.
    if (parentApplication)
        json["parentApplication"] = parentApplication->toJson();
    json["safetyBoundary"] = text(safetyBoundary);
    return json;
}

OperationHistoryPlanItemSnapshot OperationHistoryPlanItemSnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryPlanItemSnapshot snapshot;
    snapshot.id = reader.string("id");
    snapshot.state = reader.string("state");
    snapshot.category = OperationHistoryItemCategorySnapshot::fromJson(reader.object("category"));
    snapshot.order = reader.integer("order");
    snapshot.identity = OperationHistoryIdentitySnapshot::fromJson(reader.object("identity"));
    snapshot.evidence = OperationHistoryEvidenceSnapshot::fromJson(reader.object("evidence"));
    snapshot.estimatedBytes = reader.integer("estimatedBytes");
    // The counterpart of the omitted key: when the reader finds no object the optional stays
    // unset, so an item without a parent compares equal after a round trip.
    if (std::optional<JsonObjectReader> parent = reader.optionalObject("parentApplication"))
        snapshot.parentApplication = OperationHistoryParentApplicationSnapshot::fromJson(*parent);
    snapshot.safetyBoundary = reader.string("safetyBoundary");
    return snapshot;
}
