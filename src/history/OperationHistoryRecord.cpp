#include "OperationHistoryRecord.h"

#include "OperationHistoryJson.h"

#include <algorithm>

OperationHistoryStatusCounts OperationHistoryStatusCounts::of(const ExecutionResultSet &resultSet)
{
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
