#pragma once

#include "CandidateRuleCode.h"
#include "ScanContext.h"

#include <QString>

#include <optional>

// What a scanner stamps on a finding when it finds it: the scan run, the scope it was found in (the
// `id` of a ScanScope, which links it to that scope's coverage record), the rule that matched and,
// when the scanner records one, the concrete value that satisfied the rule. Plain value, any thread.
struct CandidateEvidenceOrigin
{
    ScanContext context;
    QString scopeID;
    CandidateRuleCode reasonCode = CandidateRuleCode::userCaches;
    std::optional<QString> matchedValue;

    bool operator==(const CandidateEvidenceOrigin &) const = default;
};
