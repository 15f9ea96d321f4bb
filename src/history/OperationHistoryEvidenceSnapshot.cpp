/*
 * Freezes a candidate's evidence into plain values and carries them to and from JSON. The factory
 * turns enum values into words through storedForm and asks the evidence for its worded texts once,
 * so later changes to that wording do not reach the snapshot. toJson and fromJson must name the
 * same keys and agree on which are optional, or a written snapshot cannot be read back.
 */
#include "OperationHistoryEvidenceSnapshot.h"

#include "OperationHistoryJson.h"

namespace {

// Joins the kind and its detail with a colon, so a cleanup whose location ID is "logs" gives
// "cleanup:logs". The application bundle has no detail and leaves the switch for the plain word
// after it.
QString categoryText(const CandidateCategory &category)
{
    switch (category.kind()) {
    case CandidateCategory::Kind::cleanup:
        return u"cleanup:" + category.locationID();
    case CandidateCategory::Kind::residue:
        // The dereference needs a residue kind to be present whenever kind() says residue; the
        // association case below has the same precondition for its own kind.
        return u"residue:" + storedForm(*category.residueKind());
    case CandidateCategory::Kind::association:
        return u"association:" + storedForm(*category.associationKind());
    case CandidateCategory::Kind::applicationBundle:
        break;
    }
    return QStringLiteral("applicationBundle");
}

} // namespace

OperationHistoryEvidenceSnapshot OperationHistoryEvidenceSnapshot::of(const CandidateEvidence &evidence)
{
    OperationHistoryEvidenceSnapshot snapshot;
    snapshot.category = categoryText(evidence.category);
    snapshot.scopeID = evidence.origin.scopeID;
    snapshot.reasonCode = storedForm(evidence.origin.reasonCode);
    snapshot.reasonText = evidence.reasonText();
    snapshot.matchedValue = evidence.origin.matchedValue;
    snapshot.sourcePath = evidence.sourcePath;
    snapshot.associatedBundleIdentifier = evidence.associatedBundleIdentifier;
    snapshot.lastModifiedAt = evidence.lastModifiedAt;
    // Without a restriction the field stays empty and toJson leaves the key out, so "no
    // restriction" is never stored as an empty word.
    if (evidence.restrictionReason)
        snapshot.restrictionReason = storedForm(*evidence.restrictionReason);
    snapshot.impactLevel = storedForm(evidence.impactLevel());
    snapshot.impactText = evidence.impactText();
    snapshot.recoverability = storedForm(evidence.recoverability());
    snapshot.ruleVersion = evidence.origin.context.ruleVersion;
    return snapshot;
}

nlohmann::json OperationHistoryEvidenceSnapshot::toJson() const
{
    using namespace OperationHistoryJson;
    nlohmann::json json = nlohmann::json::object();
    json["category"] = text(category);
    json["scopeID"] = text(scopeID);
    json["reasonCode"] = text(reasonCode);
    json["reasonText"] = text(reasonText);
    putOptional(json, "matchedValue", matchedValue);
    json["sourcePath"] = text(sourcePath);
    putOptional(json, "associatedBundleIdentifier", associatedBundleIdentifier);
    // Goes out as a number through the QDateTime overload, unlike the string optionals around it,
    // so fromJson has to read it with optionalReferenceDate.
    putOptional(json, "lastModifiedAt", lastModifiedAt);
    putOptional(json, "restrictionReason", restrictionReason);
    json["impactLevel"] = text(impactLevel);
    json["impactText"] = text(impactText);
    json["recoverability"] = text(recoverability);
    json["ruleVersion"] = text(ruleVersion);
    return json;
}

OperationHistoryEvidenceSnapshot OperationHistoryEvidenceSnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryEvidenceSnapshot snapshot;
    snapshot.category = reader.string("category");
    snapshot.scopeID = reader.string("scopeID");
    snapshot.reasonCode = reader.string("reasonCode");
    snapshot.reasonText = reader.string("reasonText");
    snapshot.matchedValue = reader.optionalString("matchedValue");
    snapshot.sourcePath = reader.string("sourcePath");
    snapshot.associatedBundleIdentifier = reader.optionalString("associatedBundleIdentifier");
    snapshot.lastModifiedAt = reader.optionalReferenceDate("lastModifiedAt");
    snapshot.restrictionReason = reader.optionalString("restrictionReason");
    snapshot.impactLevel = reader.string("impactLevel");
    snapshot.impactText = reader.string("impactText");
    snapshot.recoverability = reader.string("recoverability");
    snapshot.ruleVersion = reader.string("ruleVersion");
    return snapshot;
}
