/*
 * Trims issue samples across a list of coverage records and looks up the record an evidence origin
 * points to. Trimming works on index pairs: they are ranked, cut to the limit, put back in list
 * order and used to refill emptied copies of the records. The input list is never modified.
 */
#include "ScanCoverage.h"

#include <algorithm>

QList<ScanCoverage> boundedIssueSamples(const QList<ScanCoverage> &coverage, qsizetype limit)
{
    struct Sample
    {
        qsizetype record;
        qsizetype issue;
        bool countsAsAccess;
    };
    QList<Sample> samples;
    for (qsizetype record = 0; record < coverage.size(); ++record) {
        const QList<ScanIssue> &issues = coverage[record].issues;
        for (qsizetype issue = 0; issue < issues.size(); ++issue)
            samples.append({record, issue, issues[issue].projectsToLegacyAccessIssues});
    }
    // The partition must be stable so that the cut drops the latest issues of a group. With
    // ordinary A, access B, ordinary C and a limit of 2, the order becomes B, A, C; the cut leaves
    // B, A, and the sort below restores A, B.
    std::stable_partition(samples.begin(), samples.end(), [](const Sample &s) { return s.countsAsAccess; });
    samples.resize(std::clamp<qsizetype>(limit, 0, samples.size()));
    // Back to list order, so that each record keeps its samples in their original order.
    std::sort(samples.begin(), samples.end(), [](const Sample &a, const Sample &b) {
        return std::pair(a.record, a.issue) < std::pair(b.record, b.issue);
    });

    QList<ScanCoverage> bounded = coverage;
    // Only the samples are emptied; the counters in the copy still tell how many issues were met.
    for (ScanCoverage &record : bounded)
        record.issues.clear();
    for (const Sample &sample : samples)
        bounded[sample.record].issues.append(coverage[sample.record].issues[sample.issue]);
    return bounded;
}

std::optional<ScanCoverage> exactCoverage(const CandidateEvidenceOrigin &origin,
                                          const QList<ScanCoverage> &coverage)
{
    for (const ScanCoverage &record : coverage) {
        // Scope ids such as "user-caches" can recur in another run, so the context id has to match
        // as well.
        if (record.context.id == origin.context.id && record.scope.id == origin.scopeID)
            return record;
    }
    return std::nullopt;
}
