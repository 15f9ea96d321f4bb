/*
 * Moves history records between memory and JSON, and their plan and receipt between held values
 * and stored text. Each toJson has a fromJson that reads the same keys, so a key changed in one
 * must change in the other. Reading reports problems through the reader and not through the
 * returned record, which is why decodedRecordText looks at the reader before it hands a record
 * out. leftInText gives the parts decoders that parse the stored text on demand, and withDetail
 * reverses this with a single parse.
 */
#include "OperationHistoryRecord.h"

#include "OperationHistoryJson.h"
#include "StrictJsonParser.h"

#include <algorithm>

OperationHistoryStatusCounts OperationHistoryStatusCounts::of(const ExecutionResultSet &resultSet)
{
    // Each call walks the whole item list, so the five counts take five passes. An empty result
    // set gives five known zeros, not absent counts.
    const auto count = [&resultSet](ExecutionReceiptItemStatus status) {
        return qint64(std::count_if(resultSet.items.cbegin(), resultSet.items.cend(),
                                    [status](const ExecutionItemResult &item) { return item.status == status; }));
    };
    return {
        .succeeded = count(ExecutionReceiptItemStatus::succeeded),
        .failed = count(ExecutionReceiptItemStatus::failed),
        .skipped = count(ExecutionReceiptItemStatus::skipped),
        .aborted = count(ExecutionReceiptItemStatus::aborted),
        .notExecuted = count(ExecutionReceiptItemStatus::notExecuted),
    };
}

OperationHistoryStatusCounts OperationHistoryStatusCounts::of(const ExecutionReceipt &receipt)
{
    // Sets all five counts, as the result set overload does, so a record made from either source
    // has no unknown outcome.
    return {
        .succeeded = receipt.count(ExecutionReceiptItemStatus::succeeded),
        .failed = receipt.count(ExecutionReceiptItemStatus::failed),
        .skipped = receipt.count(ExecutionReceiptItemStatus::skipped),
        .aborted = receipt.count(ExecutionReceiptItemStatus::aborted),
        .notExecuted = receipt.count(ExecutionReceiptItemStatus::notExecuted),
    };
}

nlohmann::json OperationHistoryStatusCounts::toJson() const
{
    using OperationHistoryJson::putOptional;
    // The counts go to putOptional as optionals and are not defaulted to 0 here, because "not
    // known" and "none" are shown differently.
    nlohmann::json json = nlohmann::json::object();
    putOptional(json, "succeeded", succeeded);
    putOptional(json, "failed", failed);
    putOptional(json, "skipped", skipped);
    putOptional(json, "aborted", aborted);
    putOptional(json, "notExecuted", notExecuted);
    return json;
}

OperationHistoryStatusCounts OperationHistoryStatusCounts::fromJson(JsonObjectReader reader)
{
    OperationHistoryStatusCounts counts;
    counts.succeeded = reader.optionalInteger("succeeded");
    counts.failed = reader.optionalInteger("failed");
    counts.skipped = reader.optionalInteger("skipped");
    counts.aborted = reader.optionalInteger("aborted");
    counts.notExecuted = reader.optionalInteger("notExecuted");
    return counts;
}

nlohmann::json OperationHistorySummarySnapshot::toJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json["title"] = OperationHistoryJson::text(title);
    json["statusCounts"] = statusCounts.toJson();
    json["actualSucceededBytes"] = actualSucceededBytes;
    json["wasUserAborted"] = wasUserAborted;
    return json;
}

OperationHistorySummarySnapshot OperationHistorySummarySnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistorySummarySnapshot summary;
    summary.title = reader.string("title");
    // The object itself is read as required, while each count inside it is read as optional. An
    // old summary without "skipped" therefore still has to bring a "statusCounts" object.
    summary.statusCounts = OperationHistoryStatusCounts::fromJson(reader.object("statusCounts"));
    summary.actualSucceededBytes = reader.integer("actualSucceededBytes");
    summary.wasUserAborted = reader.boolean("wasUserAborted");
    return summary;
}

nlohmann::json OperationHistoryRecord::toJson() const
{
    using namespace OperationHistoryJson;
    nlohmann::json json = nlohmann::json::object();
    json["id"] = uuid(id);
    putOptional(json, "planID", planID);
    putOptional(json, "receiptID", receiptID);
    json["domain"] = text(domain);
    json["completedAt"] = date(completedAt);
    json["summary"] = summary.toJson();
    json["detailAvailability"] = storedFormJson(detailAvailability);
    putOptional(json, "detailMessage", detailMessage);
    // The plan is const here, so the arrow on a part left in the text decodes it and keeps the
    // result for all copies sharing that part. The receipt below behaves the same way, with a
    // parse of its own.
    if (plan)
        json["plan"] = plan->toJson();
    if (receipt)
        json["receipt"] = receipt->toJson();
    return json;
}

OperationHistoryRecord OperationHistoryRecord::fromJson(JsonObjectReader reader)
{
    OperationHistoryRecord record;
    record.id = reader.uuid("id");
    record.planID = reader.optionalUuid("planID");
    record.receiptID = reader.optionalUuid("receiptID");
    record.domain = reader.string("domain");
    record.completedAt = reader.referenceDate("completedAt");
    record.summary = OperationHistorySummarySnapshot::fromJson(reader.object("summary"));
    const QString availability = reader.string("detailAvailability");
    // The word is rejected only while the reader has not failed yet, so an earlier failure is not
    // followed by a second complaint about this value. After a rejection the record still says
    // complete, its default, so callers must check the reader before using it.
    if (const auto known = fromStoredForm<OperationHistoryDetailAvailability>(availability))
        record.detailAvailability = *known;
    else if (!reader.failed())
        reader.rejectValue("detailAvailability", availability);
    record.detailMessage = reader.optionalString("detailMessage");
    if (std::optional<JsonObjectReader> plan = reader.optionalObject("plan"))
        record.plan = OperationHistoryPlanSnapshot::fromJson(*plan);
    if (std::optional<JsonObjectReader> receipt = reader.optionalObject("receipt"))
        record.receipt = OperationHistoryReceiptSnapshot::fromJson(*receipt);
    return record;
}

namespace {

// The whole record decoded from its stored text, or nothing.
std::optional<OperationHistoryRecord> decodedRecordText(const QByteArray &text)
{
    const std::expected<nlohmann::json, QString> json = StrictJsonParser::parse(text);
    if (!json)
        return std::nullopt;
    JsonObjectReader reader(*json, {});
    OperationHistoryRecord record = OperationHistoryRecord::fromJson(reader);
    // fromJson received a copy of this reader, so the check relies on copies sharing their failure
    // state. A partly filled record is dropped here.
    if (reader.failed())
        return std::nullopt;
    return record;
}

} // namespace

OperationHistoryRecord OperationHistoryRecord::withDetail() const
{
    // An absent part needs no decoding, so a record with no plan and a held receipt is returned as
    // it is, without a parse.
    if ((!plan || plan.held()) && (!receipt || receipt.held()))
        return *this;
    OperationHistoryRecord whole = *this;
    // One parse serves both parts; reading them through their own decoders would parse the same
    // text twice. If the text does not decode, both parts end up absent while the other fields
    // stay.
    std::optional<OperationHistoryRecord> decoded = decodedRecordText(storedText);
    whole.plan = decoded ? std::move(decoded->plan) : std::nullopt;
    whole.receipt = decoded ? std::move(decoded->receipt) : std::nullopt;
    return whole;
}

OperationHistoryRecord OperationHistoryRecord::leftInText(QByteArray text) const
{
    // The text must be this record's own encoding, which is not checked here. Whether a part is
    // present is still decided by this record, not by the text.
    OperationHistoryRecord kept = *this;
    kept.storedText = std::move(text);
    // The decoder captures the byte array by value, which shares the bytes by reference count and
    // keeps them alive even after this record is gone.
    if (plan)
        kept.plan = decltype(plan)::leftInText([stored = kept.storedText]() -> std::optional<OperationHistoryPlanSnapshot> {
            // fromJson produces held parts, so decoded() below returns the value directly and does
            // not call this decoder again. The record's other part is parsed too and then
            // discarded.
            const std::optional<OperationHistoryRecord> whole = decodedRecordText(stored);
            return whole ? whole->plan.decoded() : std::nullopt;
        });
    if (receipt)
        kept.receipt =
            decltype(receipt)::leftInText([stored = kept.storedText]() -> std::optional<OperationHistoryReceiptSnapshot> {
                const std::optional<OperationHistoryRecord> whole = decodedRecordText(stored);
                return whole ? whole->receipt.decoded() : std::nullopt;
            });
    return kept;
}

bool OperationHistoryRecord::operator==(const OperationHistoryRecord &other) const
{
    // Parts left in the same text are the same parts; they are not decoded to be compared.
    const bool sameBytes = storedText.constData() == other.storedText.constData()
                           && storedText.size() == other.storedText.size();
    // The shortcut needs both parts unheld on both sides, since a held part may have been changed
    // away from the text. Empty texts are excluded because they would make two records that were
    // never stored look alike.
    const bool sameText = !storedText.isEmpty() && (sameBytes || storedText == other.storedText) && !plan.held()
                          && !other.plan.held() && !receipt.held() && !other.receipt.held();
    // The plain fields come first, so a differing id ends the comparison before any part has to be
    // decoded.
    return id == other.id && planID == other.planID && receiptID == other.receiptID && domain == other.domain
           && completedAt == other.completedAt && summary == other.summary
           && detailAvailability == other.detailAvailability && detailMessage == other.detailMessage
           && (sameText || (plan == other.plan && receipt == other.receipt));
}
