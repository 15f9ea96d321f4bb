#pragma once

#include "CandidateEvidence.h"
#include "IdentitySnapshot.h"
#include "OperationPlanItemCategory.h"
#include "StoredWords.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The state of a plan item; there is only one, execution outcomes live in receipts.
enum class OperationPlanItemState
{
    planned
};

template <> struct StoredWords<OperationPlanItemState>
{
    static constexpr StoredWord<OperationPlanItemState> table[]{
        {OperationPlanItemState::planned, u"planned"}};
};

// The condition under which the executor may process an item: a cleanup item only as a regular file
// inside its scan root that passes its identity re-check; the application bundle first, and it must
// succeed before any residue is touched; a residue only after its application bundle was moved to
// the Trash.
enum class OperationPlanSafetyBoundary
{
    cleanupRegularFileOnly,
    applicationBundleMustSucceedFirst,
    residueOnlyAfterApplicationSucceeds,
};

template <> struct StoredWords<OperationPlanSafetyBoundary>
{
    static constexpr StoredWord<OperationPlanSafetyBoundary> table[]{
        {OperationPlanSafetyBoundary::cleanupRegularFileOnly, u"cleanupRegularFileOnly"},
        {OperationPlanSafetyBoundary::applicationBundleMustSucceedFirst,
         u"applicationBundleMustSucceedFirst"},
        {OperationPlanSafetyBoundary::residueOnlyAfterApplicationSucceeds,
         u"residueOnlyAfterApplicationSucceeds"},
    };
};

// The application a residue item belongs to; `id` is the id of the application's plan item.
struct OperationPlanParentApplication
{
    QString id;
    QString name;
    QString path;
    QString bundleIdentifier;

    bool operator==(const OperationPlanParentApplication &) const = default;
};

// One frozen item of a plan: its identity at scan time, the evidence that made it a candidate, the
// space it is expected to free (its allocated bytes) and its safety boundary. `order` is its 0-based
// position in the plan; `id` is unique within the plan. Plain value, any thread.
struct OperationPlanItem
{
    QString id;
    OperationPlanItemState state = OperationPlanItemState::planned;
    OperationPlanItemCategory category = OperationPlanItemCategory::applicationBundle();
    qint64 order = 0;
    IdentitySnapshot identity;
    CandidateEvidence evidence;
    qint64 estimatedBytes = 0;
    // Present on residue items only.
    std::optional<OperationPlanParentApplication> parentApplication;
    OperationPlanSafetyBoundary safetyBoundary = OperationPlanSafetyBoundary::cleanupRegularFileOnly;

    bool operator==(const OperationPlanItem &) const = default;
};
