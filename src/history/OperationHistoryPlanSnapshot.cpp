/*
 * Copies a whole frozen plan, with its scan contexts, coverage records and items, into values that
 * can be stored, and converts them to and from JSON. The plan's methods drive the rest: each list
 * is walked in order and every element converted by its own type. Totals and counts are copied as
 * they stand and never recomputed from the lists. Each key appears once in a writer and once in
 * the matching reader, and the two must stay alike for stored plans to be read.
 */
#include "OperationHistoryPlanSnapshot.h"

#include "OperationHistoryJson.h"

nlohmann::json OperationHistoryScanContextSnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    nlohmann::json json = nlohmann::json::object();
    json["id"] = uuid(id);
    // Dates go out through date() and come back through referenceDate(); the two are a pair, so
    // changing the form of one means changing the other.
    json["startedAt"] = date(startedAt);
    json["ruleVersion"] = text(ruleVersion);
    return json;
}

OperationHistoryScanContextSnapshot OperationHistoryScanContextSnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryScanContextSnapshot snapshot;
    snapshot.id = reader.uuid("id");
    snapshot.startedAt = reader.referenceDate("startedAt");
    snapshot.ruleVersion = reader.string("ruleVersion");
    return snapshot;
}

// Scanner, phase and status become their stored words here. Nothing in this code turns them back,
// so a record with an unfamiliar word can still be loaded.
OperationHistoryCoverageSnapshot OperationHistoryCoverageSnapshot::of(const OperationPlanCoverageRecord &record)
{
    return {
        .contextID = record.contextID,
        .contextStartedAt = record.contextStartedAt,
        .ruleVersion = record.ruleVersion,
        .scopeID = record.scopeID,
        .scanner = storedForm(record.scanner),
        .phase = storedForm(record.phase),
        .rootPath = record.rootPath,
        .targetPath = record.targetPath,
        .status = storedForm(record.status),
        .issueCount = record.issueCount,
        .accessIssueCount = record.accessIssueCount,
        .retainedIssueSampleCount = record.retainedIssueSampleCount,
        .omittedIssueCount = record.omittedIssueCount,
    };
}

nlohmann::json OperationHistoryCoverageSnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    nlohmann::json json = nlohmann::json::object();
    json["contextID"] = uuid(contextID);
    json["contextStartedAt"] = date(contextStartedAt);
    json["ruleVersion"] = text(ruleVersion);
    json["scopeID"] = text(scopeID);
    json["scanner"] = text(scanner);
    json["phase"] = text(phase);
    json["rootPath"] = text(rootPath);
    // The target path is optional while the root path is not, so fromJson reads this key with
    // optionalString.
    putOptional(json, "targetPath", targetPath);
    json["status"] = text(status);
    // The four counts are independent numbers as far as this code goes: no sum or relation between
    // them is checked on writing or reading.
    json["issueCount"] = issueCount;
    json["accessIssueCount"] = accessIssueCount;
    json["retainedIssueSampleCount"] = retainedIssueSampleCount;
    json["omittedIssueCount"] = omittedIssueCount;
    return json;
}

OperationHistoryCoverageSnapshot OperationHistoryCoverageSnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryCoverageSnapshot snapshot;
    snapshot.contextID = reader.uuid("contextID");
    snapshot.contextStartedAt = reader.referenceDate("contextStartedAt");
    snapshot.ruleVersion = reader.string("ruleVersion");
    snapshot.scopeID = reader.string("scopeID");
    snapshot.scanner = reader.string("scanner");
    snapshot.phase = reader.string("phase");
    snapshot.rootPath = reader.string("rootPath");
    snapshot.targetPath = reader.optionalString("targetPath");
    snapshot.status = reader.string("status");
    snapshot.issueCount = reader.integer("issueCount");
    snapshot.accessIssueCount = reader.integer("accessIssueCount");
    snapshot.retainedIssueSampleCount = reader.integer("retainedIssueSampleCount");
    snapshot.omittedIssueCount = reader.integer("omittedIssueCount");
    return snapshot;
}

// Takes everything from the plan by value, so later changes to the plan do not reach the snapshot.
OperationHistoryPlanSnapshot OperationHistoryPlanSnapshot::of(const OperationPlan &plan)
{
    OperationHistoryPlanSnapshot snapshot;
    snapshot.id = plan.id;
    snapshot.state = storedForm(plan.state);
    snapshot.domain = storedForm(plan.domain);
    snapshot.createdAt = plan.createdAt;
    snapshot.frozenAt = plan.frozenAt;
    // Filled by position, so the order id, startedAt, ruleVersion must match the field order of
    // the struct.
    for (const OperationPlanScanContextSnapshot &context : plan.sourceScanContexts)
        snapshot.sourceScanContexts.append({context.id, context.startedAt, context.ruleVersion});
    // Only the record list of the coverage summary is taken, and it becomes a direct field of the
    // snapshot.
    for (const OperationPlanCoverageRecord &record : plan.coverageSummary.records)
        snapshot.coverageRecords.append(OperationHistoryCoverageSnapshot::of(record));
    for (const OperationPlanItem &item : plan.items)
        snapshot.items.append(OperationHistoryPlanItemSnapshot::of(item));
    // The plan's own total, not a sum over the items just copied.
    snapshot.estimatedBytes = plan.estimatedBytes;
    for (const OperationPlanWarning warning : plan.warnings)
        snapshot.warnings.append(storedForm(warning));
    return snapshot;
}

nlohmann::json OperationHistoryPlanSnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    // Started as an explicit array because a default nlohmann::json is null: a plan without
    // contexts must write [] and not null. The same holds for the coverage and item arrays below.
    nlohmann::json contexts = nlohmann::json::array();
    for (const OperationHistoryScanContextSnapshot &context : sourceScanContexts)
        contexts.push_back(context.toJson());
    nlohmann::json coverage = nlohmann::json::array();
    for (const OperationHistoryCoverageSnapshot &record : coverageRecords)
        coverage.push_back(record.toJson());
    nlohmann::json itemsJson = nlohmann::json::array();
    for (const OperationHistoryPlanItemSnapshot &item : items)
        itemsJson.push_back(item.toJson());

    // The order of these assignments does not show in the document, since nlohmann::json keeps the
    // keys of an object sorted. The order inside the arrays is kept.
    nlohmann::json json = nlohmann::json::object();
    json["id"] = uuid(id);
    json["state"] = text(state);
    json["domain"] = text(domain);
    json["createdAt"] = date(createdAt);
    json["frozenAt"] = date(frozenAt);
    // The arrays are moved in to avoid copying every element; the local variables must not be used
    // after this.
    json["sourceScanContexts"] = std::move(contexts);
    json["coverageRecords"] = std::move(coverage);
    json["items"] = std::move(itemsJson);
    json["estimatedBytes"] = estimatedBytes;
    json["warnings"] = textList(warnings);
    return json;
}

// State, domain and warnings stay plain words, so reading does not fail here over a word that
// matches no enumeration value.
OperationHistoryPlanSnapshot OperationHistoryPlanSnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryPlanSnapshot snapshot;
    snapshot.id = reader.uuid("id");
    snapshot.state = reader.string("state");
    snapshot.domain = reader.string("domain");
    snapshot.createdAt = reader.referenceDate("createdAt");
    snapshot.frozenAt = reader.referenceDate("frozenAt");
    // The element type's fromJson is handed over as a function, so the list and a single element
    // are read by the same rules. It must keep its signature, taking a JsonObjectReader by value.
    snapshot.sourceScanContexts =
        reader.objectList("sourceScanContexts", OperationHistoryScanContextSnapshot::fromJson);
    snapshot.coverageRecords = reader.objectList("coverageRecords", OperationHistoryCoverageSnapshot::fromJson);
    snapshot.items = reader.objectList("items", OperationHistoryPlanItemSnapshot::fromJson);
    snapshot.estimatedBytes = reader.integer("estimatedBytes");
    // Counterpart of textList in toJson: a flat list of stored words, with no object around each.
    snapshot.warnings = reader.stringList("warnings");
    return snapshot;
}
