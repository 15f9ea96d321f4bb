/*
 * Builds the inputs and result sets that the cleanup executor tests compare, and runs an executor
 * to its report. A list of candidates becomes a plan with one item per candidate, and a finished
 * report becomes a cleanup result set, so both sides can be matched by item id.
 */
#include "CleanupExecutionFixture.h"

#include "FinishedFuture.h"
#include "SaturatingSum.h"

namespace CleanupExecutionFixture {

// The item order is the position in the list, and the item id is the candidate's own id. Creation
// and freezing share one timestamp, which keeps the plan's times under the caller's control, while
// the plan id is new on every call.
OperationPlan planFor(const QList<CleanupFileCandidate> &candidates, const QDateTime &frozenAt)
{
    OperationPlan plan;
    plan.id = QUuid::createUuid();
    plan.domain = OperationPlanDomain::cleanup;
    plan.createdAt = frozenAt;
    plan.frozenAt = frozenAt;
    for (qsizetype k = 0; k < candidates.size(); ++k) {
        const CleanupFileCandidate &candidate = candidates.at(k);
        OperationPlanItem item;
        item.id = candidate.id();
        item.category = OperationPlanItemCategory::cleanup(candidate.locationID());
        item.order = k;
        item.identity.originalPath = candidate.path();
        item.identity.scanRootPath = candidate.rootPath();
        item.identity.deviceID = candidate.deviceID();
        item.identity.inode = candidate.inode();
        item.identity.allocatedBytes = candidate.allocatedBytes();
        item.identity.logicalBytes = candidate.logicalBytes();
        item.identity.modifiedSeconds = candidate.modifiedSeconds();
        item.identity.modifiedNanoseconds = candidate.modifiedNanoseconds();
        item.estimatedBytes = candidate.allocatedBytes();
        plan.items.append(item);
        // The total repeats the per-item estimate, so allocated sizes of 8192 and 4096 give 12288.
        // Logical sizes do not enter it.
        plan.estimatedBytes = SaturatingSum::add(plan.estimatedBytes, candidate.allocatedBytes());
    }
    plan.warnings = {OperationPlanWarning::trashOnly,
                     OperationPlanWarning::executionIdentityRevalidationRequired};
    return plan;
}

ExecutionResultSet resultSetOf(const CleanupExecutionReport &report)
{
    // The values are matched by position, so their order must follow the member order of
    // ExecutionResultSet.
    return {OperationPlanDomain::cleanup, report.startedAt, report.finishedAt, report.cancelled,
            report.itemResults};
}

CleanupExecutionReport runToEnd(CleanupExecuting &executor, const QList<CleanupFileCandidate> &candidates,
                                const CancellationToken &cancellation,
                                const CleanupExecutionProgressHandler &progress)
{
    return finishedResult(executor.moveToTrash(candidates, cancellation, progress));
}

} // namespace CleanupExecutionFixture
