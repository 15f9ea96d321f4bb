#pragma once

#include "CandidateEvidence.h"
#include "ScanCoverage.h"
#include "UninstallEvidenceSource.h"

#include <QString>

#include <optional>

// The read-only evidence of one uninstaller item, bound to the coverage record of exactly the scan
// context and scope it was found in (none when no such record exists), with every text the evidence
// sheet derives from it. A snapshot: later scans do not change it. Plain value, any thread; the texts
// are translated for the current locale.
struct UninstallEvidenceDetail
{
    UninstallEvidenceSource source;
    std::optional<ScanCoverage> coverage;

    // The detail of `source` with its exact record among `records`, the coverage list of the report
    // that produced the item.
    static UninstallEvidenceDetail of(const UninstallEvidenceSource &source,
                                      const QList<ScanCoverage> &records);

    QString id() const { return source.id(); }
    // "应用本体", or the display name of the leftover's or background item's kind.
    QString categoryName() const;
    QString presentationSubtitle() const;
    // "application.bundle", or "residue." / "association." followed by the kind's case name.
    QString categoryIdentifier() const;
    CandidateEvidence evidence() const;
    ImpactLevel impactLevel() const { return evidence().impactLevel(); }
    Recoverability recoverability() const { return evidence().recoverability(); }
    QString coverageTitle() const;
    QString coverageExplanation() const;
    QString processingBoundary() const;

    bool operator==(const UninstallEvidenceDetail &) const = default;
};
