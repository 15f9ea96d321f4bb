#pragma once

#include "RestrictionReason.h"
#include "ScanScope.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The class of a scan problem.
enum class ScanIssueKind
{
    accessFailure,
    timeout,
    readFailure,
    parseFailure,
    safetySkip,
    policySkip,
    notFound
};

template <> struct StoredWords<ScanIssueKind>
{
    static constexpr StoredWord<ScanIssueKind> table[]{
        {ScanIssueKind::accessFailure, u"accessFailure"}, {ScanIssueKind::timeout, u"timeout"},
        {ScanIssueKind::readFailure, u"readFailure"},     {ScanIssueKind::parseFailure, u"parseFailure"},
        {ScanIssueKind::safetySkip, u"safetySkip"},       {ScanIssueKind::policySkip, u"policySkip"},
        {ScanIssueKind::notFound, u"notFound"},
    };
};

// One structured problem met while walking a scope. System errors carry their domain and code and no
// restriction; skips carry the restriction behind them. `projectsToLegacyAccessIssues` says whether
// the problem also belongs in the short access-problem list that reports still offer. Plain value.
struct ScanIssue
{
    QString scopeID;
    std::optional<QString> path;
    ScanPhase phase = ScanPhase::discover;
    ScanIssueKind kind = ScanIssueKind::readFailure;
    std::optional<RestrictionReason> restrictionReason;
    std::optional<QString> underlyingErrorDomain;
    std::optional<qint64> underlyingErrorCode;
    QString message;
    bool affectsCompleteness = true;
    bool projectsToLegacyAccessIssues = false;

    bool operator==(const ScanIssue &) const = default;
};
