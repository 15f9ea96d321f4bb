/*
 * Turns the problems met on one scope into counted issues and works out the status the scope ends
 * with. System errors enter through recordPOSIX or record, which choose a kind, and meet in
 * recordSystemIssue; the scanner's own problems go through recordIssue. Both routes update the
 * same counters, gap flag and bounded sample. Call begin before a plain finish(), since only an
 * inProgress status is resolved to partial or completed; coverage then copies the result out.
 */
#include "ScanObservation.h"

ScanObservation::ScanObservation(ScanContext context, ScanScope scope, int issueLimit, Clock clock)
    : context(std::move(context)), scope(std::move(scope)), issueLimit(issueLimit), m_clock(std::move(clock))
{
}

void ScanObservation::begin()
{
    // Only the status and start time are set; counters, sample and gap flag keep what they hold,
    // so a second begin does not reset the observation.
    status = CoverageStatus::inProgress;
    startedAt = m_clock();
}

void ScanObservation::recordPOSIX(const QString &path, int code, bool atRoot, std::optional<ScanPhase> phase,
                                  bool projectsToLegacyAccessIssues)
{
    const SystemError error = SystemError::fromErrno(code);
    ScanIssueKind kind = ScanIssueKind::readFailure;
    switch (error.kind()) {
    case SystemErrorKind::permission:
        kind = ScanIssueKind::accessFailure;
        break;
    case SystemErrorKind::timedOut:
        kind = ScanIssueKind::timeout;
        break;
    case SystemErrorKind::notFound:
        // A missing entry below the root stays a readFailure: the scope itself exists, but the
        // walk could not read one of its items.
        if (atRoot)
            kind = ScanIssueKind::notFound;
        break;
    case SystemErrorKind::other:
        break;
    }
    recordSystemIssue(error, path, phase.value_or(scope.phase), kind, atRoot, projectsToLegacyAccessIssues);
}

void ScanObservation::record(const SystemError &error, const QString &path, ScanIssueKind kind, bool atRoot,
                             bool projectsToLegacyAccessIssues)
{
    const SystemErrorKind errorKind = error.kind();
    // The order of these tests matters. A missing root wins over the given kind, while a
    // permission error replaces only the general readFailure: a parseFailure with a permission
    // error stays a parseFailure.
    if (atRoot && errorKind == SystemErrorKind::notFound)
        kind = ScanIssueKind::notFound;
    else if (kind == ScanIssueKind::readFailure && errorKind == SystemErrorKind::permission)
        kind = ScanIssueKind::accessFailure;
    else if (errorKind == SystemErrorKind::timedOut)
        kind = ScanIssueKind::timeout;

    recordSystemIssue(error, path, scope.phase, kind, atRoot, projectsToLegacyAccessIssues);
}

void ScanObservation::recordSystemIssue(const SystemError &error, const QString &path, ScanPhase phase,
                                        ScanIssueKind kind, bool atRoot, bool projectsToLegacyAccessIssues)
{
    ScanIssue issue;
    issue.scopeID = scope.id;
    issue.path = path;
    issue.phase = phase;
    issue.kind = kind;
    issue.underlyingErrorDomain = error.domain;
    issue.underlyingErrorCode = error.code;
    issue.message = error.description;
    issue.affectsCompleteness = true;
    // A missing root is not an access problem, so it stays out of that count even when the caller
    // asks for it.
    issue.projectsToLegacyAccessIssues = projectsToLegacyAccessIssues && kind != ScanIssueKind::notFound;
    ++issueCount;
    if (issue.projectsToLegacyAccessIssues)
        ++accessIssueCount;
    // Every system error leaves a gap, so a later plain finish() gives partial rather than
    // completed.
    hasCoverageGap = true;
    retain(issue);
    // An error at the root decides the status at once. A later finish() without a status keeps it,
    // because it is no longer inProgress, but moves finishedAt forward.
    if (atRoot)
        finish(kind == ScanIssueKind::notFound ? CoverageStatus::notFound : CoverageStatus::inaccessible);
}

// The sample keeps the first issues met; once it is full, a later access problem takes the place of
// the last issue in the sample that is not one, so that access problems are not crowded out.
void ScanObservation::retain(const ScanIssue &issue)
{
    if (issues.size() < issueLimit) {
        issues.append(issue);
        return;
    }
    if (!issue.projectsToLegacyAccessIssues)
        return;
    // Searching from the end gives up the latest ordinary issue first. With a limit of 2 and the
    // sample A, B, both ordinary, an access problem C gives A, C and a further one D gives D, C,
    // so the sample need not stay in the order met. Once it holds only access problems, newcomers
    // are just counted.
    for (qsizetype i = issues.size() - 1; i >= 0; --i) {
        if (!issues[i].projectsToLegacyAccessIssues) {
            issues[i] = issue;
            return;
        }
    }
}

void ScanObservation::recordIssue(const ScanIssue &issue)
{
    ++issueCount;
    if (issue.affectsCompleteness)
        hasCoverageGap = true;
    if (issue.projectsToLegacyAccessIssues)
        ++accessIssueCount;
    // Unlike retain, this never replaces a kept issue, so even an access problem is only counted
    // once the sample is full.
    if (issues.size() < issueLimit)
        issues.append(issue);
}

void ScanObservation::recordSkip(const QString &path, ScanIssueKind kind,
                                 std::optional<RestrictionReason> reason, const QString &message,
                                 bool affectsCompleteness)
{
    ScanIssue issue;
    issue.scopeID = scope.id;
    issue.path = path;
    issue.phase = scope.phase;
    issue.kind = kind;
    issue.restrictionReason = reason;
    issue.message = message;
    issue.affectsCompleteness = affectsCompleteness;
    // With this flag off, a skip raises issueCount but never accessIssueCount.
    issue.projectsToLegacyAccessIssues = false;
    recordIssue(issue);
}

void ScanObservation::finish(std::optional<CoverageStatus> finalStatus)
{
    // A given status wins over everything recorded, including a coverage gap.
    if (finalStatus)
        status = *finalStatus;
    else if (status == CoverageStatus::inProgress)
        status = hasCoverageGap ? CoverageStatus::partial : CoverageStatus::completed;
    finishedAt = m_clock();
}

ScanCoverage ScanObservation::coverage() const
{
    return {context, scope, status, startedAt, finishedAt, issues, issueCount, accessIssueCount};
}

bool ScanObservation::operator==(const ScanObservation &other) const
{
    // The clock is left out, as a std::function-like source of time is not part of what was
    // recorded.
    return context == other.context && scope == other.scope && issueLimit == other.issueLimit &&
           status == other.status && startedAt == other.startedAt && finishedAt == other.finishedAt &&
           issues == other.issues && issueCount == other.issueCount &&
           accessIssueCount == other.accessIssueCount && hasCoverageGap == other.hasCoverageGap;
}
