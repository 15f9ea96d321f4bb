#pragma once

#include "OperationPlanDomain.h"
#include "OperationPlanItem.h"
#include "ScanCoverage.h"
#include "StoredWords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <optional>

// The state of a plan; there is only one: nothing changes a plan after freezing.
enum class OperationPlanState
{
    frozen
};

template <> struct StoredWords<OperationPlanState>
{
    static constexpr StoredWord<OperationPlanState> table[]{{OperationPlanState::frozen, u"frozen"}};
};

// The fixed safety statements a plan carries: items only ever go to the Trash; identities are
// re-checked before execution; a failed application bundle leaves every residue untouched;
// background associations never enter the plan.
enum class OperationPlanWarning
{
    trashOnly,
    executionIdentityRevalidationRequired,
    applicationFailureBlocksAllResidues,
    readOnlyAssociationsExcluded,
};

template <> struct StoredWords<OperationPlanWarning>
{
    static constexpr StoredWord<OperationPlanWarning> table[]{
        {OperationPlanWarning::trashOnly, u"trashOnly"},
        {OperationPlanWarning::executionIdentityRevalidationRequired,
         u"executionIdentityRevalidationRequired"},
        {OperationPlanWarning::applicationFailureBlocksAllResidues, u"applicationFailureBlocksAllResidues"},
        {OperationPlanWarning::readOnlyAssociationsExcluded, u"readOnlyAssociationsExcluded"},
    };
};

// One scan run behind a plan: a copy of its ScanContext.
struct OperationPlanScanContextSnapshot
{
    QUuid id;
    QDateTime startedAt;
    QString ruleVersion;

    static OperationPlanScanContextSnapshot of(const ScanContext &context);

    bool operator==(const OperationPlanScanContextSnapshot &) const = default;
};

// A ScanCoverage flattened for keeping: the issue samples are not kept, only their counts.
struct OperationPlanCoverageRecord
{
    QUuid contextID;
    QDateTime contextStartedAt;
    QString ruleVersion;
    QString scopeID;
    ScannerKind scanner = ScannerKind::disk;
    ScanPhase phase = ScanPhase::discover;
    QString rootPath;
    std::optional<QString> targetPath;
    CoverageStatus status = CoverageStatus::notStarted;
    qint64 issueCount = 0;
    qint64 accessIssueCount = 0;
    qint64 retainedIssueSampleCount = 0;
    // `issueCount` minus `retainedIssueSampleCount`.
    qint64 omittedIssueCount = 0;

    static OperationPlanCoverageRecord of(const ScanCoverage &coverage);

    bool operator==(const OperationPlanCoverageRecord &) const = default;
};

struct OperationPlanCoverageSummary
{
    QList<OperationPlanCoverageRecord> records;

    bool operator==(const OperationPlanCoverageSummary &) const = default;
};

// The frozen plan of one cleanup or uninstall run: exactly which items are processed, in which
// order, with their identity at scan time, their evidence and safety boundary, and the completeness
// of the scans behind them. Items are in execution order (item n has `order` n); an uninstall plan
// starts with its application bundle. `createdAt` equals `frozenAt`, after which executor results
// must fall. Made only by the plan builder and never changed. Plain value, any thread.
struct OperationPlan
{
    QUuid id;
    OperationPlanState state = OperationPlanState::frozen;
    OperationPlanDomain domain = OperationPlanDomain::cleanup;
    QDateTime createdAt;
    QDateTime frozenAt;
    QList<OperationPlanScanContextSnapshot> sourceScanContexts;
    OperationPlanCoverageSummary coverageSummary;
    QList<OperationPlanItem> items;
    qint64 estimatedBytes = 0;
    QList<OperationPlanWarning> warnings;

    bool operator==(const OperationPlan &) const = default;
};
