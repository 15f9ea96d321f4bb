#pragma once

#include "CandidateEvidenceOrigin.h"
#include "CoverageStatus.h"
#include "ScanContext.h"
#include "ScanIssue.h"
#include "ScanScope.h"

#include <QDateTime>
#include <QList>
#include <QtGlobal>

#include <concepts>
#include <optional>

// The finished completeness record of one scope, kept in scan reports, plans and the history.
// `issues` is a bounded sample; `issueCount` and `accessIssueCount` count every issue recorded, so
// the number left out is `issueCount` minus the sample's length. Never changed after the scan,
// except that boundedIssueSamples may shorten the sample. Plain value, any thread.
struct ScanCoverage
{
    ScanContext context;
    ScanScope scope;
    CoverageStatus status = CoverageStatus::notStarted;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    QList<ScanIssue> issues;
    qint64 issueCount = 0;
    qint64 accessIssueCount = 0;

    bool operator==(const ScanCoverage &) const = default;
};

// The same records in the same order, keeping at most `limit` issue samples over the whole list:
// first the samples that count as access issues, then the others, each group in list order. A record
// keeps its selected samples in their order, and every counter unchanged. A limit of 0 or less keeps
// none.
QList<ScanCoverage> boundedIssueSamples(const QList<ScanCoverage> &coverage, qsizetype limit);

// The first record, in list order, of exactly the origin's scan context and scope; none when no record
// matches. No other record stands in for it: not one of the same scanner, nor of another scan run.
std::optional<ScanCoverage> exactCoverage(const CandidateEvidenceOrigin &origin,
                                          const QList<ScanCoverage> &coverage);

// A scan report that carries its per-scope coverage list, as a field or as a function.
template <typename Report>
concept ScanCoverageReporting = requires(const Report &report)
{
    {
        report.coverage
        } -> std::convertible_to<QList<ScanCoverage>>;
}
|| requires(const Report &report)
{
    {
        report.coverage()
        } -> std::convertible_to<QList<ScanCoverage>>;
};
