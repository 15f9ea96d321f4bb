#pragma once

#include "CandidateCategory.h"
#include "CandidateEvidenceOrigin.h"
#include "ImpactLevel.h"
#include "Recoverability.h"
#include "RestrictionReason.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Why an item is a candidate, as frozen into a plan item: its category, the scanner's origin, the
// path as found, the application it belongs to, its modification time and its restriction. The
// texts and levels are derived on every read and never stored in the record. Plain value, any
// thread; the texts are translated for the current locale.
struct CandidateEvidence
{
    CandidateCategory category = CandidateCategory::applicationBundle();
    CandidateEvidenceOrigin origin;
    QString sourcePath;
    std::optional<QString> associatedBundleIdentifier;
    std::optional<QDateTime> lastModifiedAt;
    std::optional<RestrictionReason> restrictionReason;

    // The rule's explanation, followed by " 实际匹配值：" and the matched value when the origin
    // carries one (an empty value included).
    QString reasonText() const;
    QString impactText() const;
    ImpactLevel impactLevel() const;
    Recoverability recoverability() const;

    bool operator==(const CandidateEvidence &) const = default;
};
