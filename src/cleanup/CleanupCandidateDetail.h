#pragma once

#include "CandidateEvidence.h"
#include "CleanupFileCandidate.h"
#include "CoverageStatus.h"
#include "ImpactLevel.h"
#include "Recoverability.h"
#include "ScanCoverage.h"
#include "ScanIssue.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the candidate inspector shows for one cleanup candidate: the candidate, the evidence that made
// it one and the coverage record of the scope it was found in (none when no record of the same scan
// and scope exists). Also holds the inspector's value texts. Plain value, any thread; the texts are
// translated for the current locale.
struct CleanupCandidateDetail
{
    CleanupFileCandidate candidate;
    CandidateEvidence evidence;
    std::optional<ScanCoverage> coverage;

    // The evidence of a cleanup candidate (its location, origin, path and modification time) and the
    // first record of `coverage` with the same scan context and scope as the candidate's origin.
    static CleanupCandidateDetail of(const CleanupFileCandidate &candidate,
                                     const QList<ScanCoverage> &coverage);

    QString categoryName() const;
    QString categoryIdentifier() const;
    QString coverageExplanation() const;
    // The coverage record's status; none without a record.
    std::optional<CoverageStatus> coverageStatus() const
    {
        return coverage ? std::optional<CoverageStatus>(coverage->status) : std::nullopt;
    }
    // "递归扫描" or "仅检查当前层级", then the accepted types, extensions and package boundaries
    // that are listed, joined by " · "; none without a coverage record.
    std::optional<QString> policySummary() const;

    // Every value the inspector shows, ready for the screen (see the implementation for the keys).
    QVariantMap toVariantMap() const;

    bool operator==(const CleanupCandidateDetail &) const = default;
};

// The inspector's titles of the levels, statuses and issue kinds.
namespace CandidateDetailTitles {
QString impactLevel(ImpactLevel level);
QString recoverability(Recoverability recoverability);
QString coverageStatus(CoverageStatus status);
QString coverageStatusExplanation(CoverageStatus status);
QString scanIssueKind(ScanIssueKind kind);
} // namespace CandidateDetailTitles
