#pragma once

#include "CandidateEvidence.h"
#include "JsonObjectReader.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Why a planned item was a candidate, frozen as plain text when the run is recorded: the category
// ("cleanup:<location>", "residue:<kind>", "association:<kind>" or "applicationBundle"), the scope,
// the rule code and its explanation as it read then, the matched value, the source path, the
// application's bundle identifier, the modification time, the restriction, the impact level and
// text, the recoverability and the rule version of the scan. Plain value, any thread.
struct OperationHistoryEvidenceSnapshot
{
    QString category;
    QString scopeID;
    QString reasonCode;
    QString reasonText;
    std::optional<QString> matchedValue;
    QString sourcePath;
    std::optional<QString> associatedBundleIdentifier;
    std::optional<QDateTime> lastModifiedAt;
    std::optional<QString> restrictionReason;
    QString impactLevel;
    QString impactText;
    QString recoverability;
    QString ruleVersion;

    // The texts are taken in the current language.
    static OperationHistoryEvidenceSnapshot of(const CandidateEvidence &evidence);

    nlohmann::json toJson() const;
    static OperationHistoryEvidenceSnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryEvidenceSnapshot &) const = default;
};
