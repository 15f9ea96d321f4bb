/*
 * Stores an execution receipt with its enumerations as words, converts it to and from JSON, and
 * can rebuild a real receipt from it for display. Storing and loading keep the words as they are,
 * so an unfamiliar one does no harm there. Only the rebuilding translates them back, and it gives
 * either the complete receipt or nothing. Totals are carried over from the receipt and not
 * recomputed from its items.
 */
#include "OperationHistoryReceiptSnapshot.h"

#include "OperationHistoryJson.h"

namespace {

// Translates the category, status and reason code back into their types. One of them failing is
// enough to give up the item, because an ExecutionReceiptItem has no place for an unknown word.
std::optional<ExecutionReceiptItem> rebuiltItem(const OperationHistoryReceiptItemSnapshot &snapshot)
{
    const std::optional<OperationPlanItemCategory> category = snapshot.category.category();
    const auto status = fromStoredForm<ExecutionReceiptItemStatus>(snapshot.status);
    const auto reasonCode = fromStoredForm<ExecutionResultReasonCode>(snapshot.reasonCode);
    // This check must come before the dereferences below, since reading an empty optional is
    // undefined.
    if (!category || !status || !reasonCode)
        return std::nullopt;
    return ExecutionReceiptItem{
        .id = snapshot.id,
        .order = snapshot.order,
        .originalPath = snapshot.originalPath,
        .category = *category,
        .estimatedBytes = snapshot.estimatedBytes,
        .status = *status,
        .reasonCode = *reasonCode,
        .reasonText = snapshot.reasonText,
        .actualBytes = snapshot.actualBytes,
    };
}

} // namespace

// The inverse of rebuiltItem, but this direction always yields a value. A field added to the
// receipt item has to be added in both, and in the JSON pair as well.
OperationHistoryReceiptItemSnapshot OperationHistoryReceiptItemSnapshot::of(const ExecutionReceiptItem &item)
{
    return {
        .id = item.id,
        .order = item.order,
        .originalPath = item.originalPath,
        .category = OperationHistoryItemCategorySnapshot::of(item.category),
        .estimatedBytes = item.estimatedBytes,
        .status = storedForm(item.status),
        .reasonCode = storedForm(item.reasonCode),
        .reasonText = item.reasonText,
        .actualBytes = item.actualBytes,
    };
}

nlohmann::json OperationHistoryReceiptItemSnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    nlohmann::json json = nlohmann::json::object();
    json["id"] = text(id);
    json["order"] = order;
    json["originalPath"] = text(originalPath);
    json["category"] = category.toJson();
    json["estimatedBytes"] = estimatedBytes;
    json["status"] = text(status);
    json["reasonCode"] = text(reasonCode);
    // The reason text is stored beside its code, so the wording recorded with the item is what
    // comes back, not a text derived anew from the code.
    json["reasonText"] = text(reasonText);
    json["actualBytes"] = actualBytes;
    return json;
}

// Status and reason code are taken as plain words without testing whether they are known; that is
// found out only in rebuiltItem.
OperationHistoryReceiptItemSnapshot OperationHistoryReceiptItemSnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryReceiptItemSnapshot snapshot;
    snapshot.id = reader.string("id");
    snapshot.order = reader.integer("order");
    snapshot.originalPath = reader.string("originalPath");
    snapshot.category = OperationHistoryItemCategorySnapshot::fromJson(reader.object("category"));
    snapshot.estimatedBytes = reader.integer("estimatedBytes");
    snapshot.status = reader.string("status");
    snapshot.reasonCode = reader.string("reasonCode");
    snapshot.reasonText = reader.string("reasonText");
    snapshot.actualBytes = reader.integer("actualBytes");
    return snapshot;
}

// Copies items and warnings in the receipt's order. The counts and byte totals are the receipt's
// own, so they need not agree with what the copied items would add up to.
OperationHistoryReceiptSnapshot OperationHistoryReceiptSnapshot::of(const ExecutionReceipt &receipt)
{
    OperationHistoryReceiptSnapshot snapshot;
    snapshot.id = receipt.id;
    snapshot.planID = receipt.planID;
    snapshot.domain = storedForm(receipt.domain);
    snapshot.startedAt = receipt.startedAt;
    snapshot.completedAt = receipt.completedAt;
    snapshot.expectedItemCount = receipt.expectedItemCount;
    snapshot.expectedBytes = receipt.expectedBytes;
    snapshot.succeededCount = receipt.succeededCount;
    snapshot.succeededBytes = receipt.succeededBytes;
    snapshot.wasUserAborted = receipt.wasUserAborted;
    for (const ExecutionReceiptItem &item : receipt.items)
        snapshot.items.append(OperationHistoryReceiptItemSnapshot::of(item));
    for (const ExecutionReceiptWarning warning : receipt.warnings)
        snapshot.warnings.append(storedForm(warning));
    return snapshot;
}

// All or nothing: an unknown domain, item word or warning gives nullopt. With three items and an
// unknown status in the second, the first is already appended, but the whole receipt is dropped.
// Skipping the bad item instead would leave two items beside totals recorded for the full receipt.
std::optional<ExecutionReceipt> OperationHistoryReceiptSnapshot::receiptForReadOnlyDisplay() const
{
    // Checked first, so that an unknown domain ends the work before any item is rebuilt.
    const std::optional<OperationPlanDomain> knownDomain = fromStoredForm<OperationPlanDomain>(domain);
    if (!knownDomain)
        return std::nullopt;
    // Both lists start empty and are filled below, because each of their elements may fail to
    // translate.
    ExecutionReceipt receipt{
        .id = id,
        .planID = planID,
        .domain = *knownDomain,
        .startedAt = startedAt,
        .completedAt = completedAt,
        .expectedItemCount = expectedItemCount,
        .expectedBytes = expectedBytes,
        .succeededCount = succeededCount,
        .succeededBytes = succeededBytes,
        .wasUserAborted = wasUserAborted,
        .items = {},
        .warnings = {},
    };
    for (const OperationHistoryReceiptItemSnapshot &item : items) {
        std::optional<ExecutionReceiptItem> rebuilt = rebuiltItem(item);
        if (!rebuilt)
            return std::nullopt;
        // The rebuilt item is local to this pass of the loop, so it can be moved rather than
        // copied.
        receipt.items.append(std::move(*rebuilt));
    }
    // Warnings count as much as items: a single unknown one also drops the receipt, so the caller
    // never gets one with a warning silently left out.
    for (const QString &warning : warnings) {
        const auto known = fromStoredForm<ExecutionReceiptWarning>(warning);
        if (!known)
            return std::nullopt;
        receipt.warnings.append(*known);
    }
    return receipt;
}

nlohmann::json OperationHistoryReceiptSnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    // An explicit array, so that a receipt without items writes [] instead of null.
    nlohmann::json itemsJson = nlohmann::json::array();
    for (const OperationHistoryReceiptItemSnapshot &item : items)
        itemsJson.push_back(item.toJson());

    // The receipt's own id and the id of its plan are separate keys, and both are written through
    // uuid() to match the reader's uuid().
    nlohmann::json json = nlohmann::json::object();
    json["id"] = uuid(id);
    json["planID"] = uuid(planID);
    json["domain"] = text(domain);
    json["startedAt"] = date(startedAt);
    json["completedAt"] = date(completedAt);
    json["expectedItemCount"] = expectedItemCount;
    json["expectedBytes"] = expectedBytes;
    json["succeededCount"] = succeededCount;
    json["succeededBytes"] = succeededBytes;
    json["wasUserAborted"] = wasUserAborted;
    json["items"] = std::move(itemsJson);
    json["warnings"] = textList(warnings);
    return json;
}

// Rebuilds the snapshot only, not the receipt, so a document with unknown words still loads with
// its words, totals and dates. Whether it can be shown as a receipt is decided later by
// receiptForReadOnlyDisplay.
OperationHistoryReceiptSnapshot OperationHistoryReceiptSnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryReceiptSnapshot snapshot;
    snapshot.id = reader.uuid("id");
    snapshot.planID = reader.uuid("planID");
    snapshot.domain = reader.string("domain");
    snapshot.startedAt = reader.referenceDate("startedAt");
    snapshot.completedAt = reader.referenceDate("completedAt");
    snapshot.expectedItemCount = reader.integer("expectedItemCount");
    snapshot.expectedBytes = reader.integer("expectedBytes");
    snapshot.succeededCount = reader.integer("succeededCount");
    snapshot.succeededBytes = reader.integer("succeededBytes");
    snapshot.wasUserAborted = reader.boolean("wasUserAborted");
    // Items keep the order of the stored array; their own order numbers are read along with them
    // but not used for sorting here.
    snapshot.items = reader.objectList("items", OperationHistoryReceiptItemSnapshot::fromJson);
    snapshot.warnings = reader.stringList("warnings");
    return snapshot;
}
