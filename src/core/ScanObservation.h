#pragma once

#include "Clock.h"
#include "ScanCoverage.h"
#include "SystemError.h"

#include <QString>

#include <optional>

// The recorder a scanner fills while it walks one scope: system errors and the scanner's own
// problems become issues, counted in full while only a bounded sample is kept, and the observation
// closes with a coverage status. Recording never fails and never stops the walk. A mutable value owned
// by the one scanner task that walks the scope; not shared between threads.
struct ScanObservation
{
    ScanObservation(ScanContext context, ScanScope scope, int issueLimit, Clock clock = systemClock());

    ScanContext context;
    ScanScope scope;
    // Most issues kept in `issues`: the scanners use 20 (cleanup, residue, association) and 30
    // (application).
    int issueLimit = 0;
    CoverageStatus status = CoverageStatus::notStarted;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    QList<ScanIssue> issues;
    qint64 issueCount = 0;
    qint64 accessIssueCount = 0;
    bool hasCoverageGap = false;

    // The walk begins: `inProgress`, started now.
    void begin();

    // Records a system error number as an issue of the scope's phase (or `phase`): permission errors
    // are `accessFailure`, a time-out is `timeout`, a missing entry at the root is `notFound`, anything
    // else `readFailure`. It counts as an access issue when asked and it is not `notFound`. At the
    // root it also closes the observation: `notFound` for a missing entry, else `inaccessible`.
    void recordPOSIX(const QString &path, int code, bool atRoot, std::optional<ScanPhase> phase,
                     bool projectsToLegacyAccessIssues);

    // The same for an error object, starting from the given kind: at the root a missing entry becomes
    // `notFound`; a `readFailure` that is a permission error becomes `accessFailure`; a time-out
    // becomes `timeout` whatever the kind. The message is the error's description.
    void record(const SystemError &error, const QString &path, ScanIssueKind kind, bool atRoot,
                bool projectsToLegacyAccessIssues);

    // Records a problem the scanner found itself (a skipped link, a package boundary): counted in
    // full, a coverage gap when it affects completeness, an access issue when it projects; kept in
    // the sample only while the sample has room.
    void recordIssue(const ScanIssue &issue);

    // The same for a skip or problem of the scope's own phase that carries no system error and does
    // not count as an access issue.
    void recordSkip(const QString &path, ScanIssueKind kind, std::optional<RestrictionReason> reason,
                    const QString &message, bool affectsCompleteness);

    // Closes the observation with the given status or, without one, turns `inProgress` into `partial`
    // (after a coverage gap) or `completed`, leaving any other status. The finish time becomes now.
    void finish(std::optional<CoverageStatus> finalStatus = std::nullopt);

    // The finished record, copied field by field.
    ScanCoverage coverage() const;

    bool operator==(const ScanObservation &other) const;

private:
    void recordSystemIssue(const SystemError &error, const QString &path, ScanPhase phase, ScanIssueKind kind,
                           bool atRoot, bool projectsToLegacyAccessIssues);
    void retain(const ScanIssue &issue);

    Clock m_clock;
};
