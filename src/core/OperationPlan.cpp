/*
 * Copies the identifying fields of scan contexts and coverages into flat records that a plan can
 * keep by itself, without the issue samples.
 */
#include "OperationPlan.h"

OperationPlanScanContextSnapshot OperationPlanScanContextSnapshot::of(const ScanContext &context)
{
    return {context.id, context.startedAt, context.ruleVersion};
}

OperationPlanCoverageRecord OperationPlanCoverageRecord::of(const ScanCoverage &coverage)
{
    OperationPlanCoverageRecord record;
    record.contextID = coverage.context.id;
    record.contextStartedAt = coverage.context.startedAt;
    record.ruleVersion = coverage.context.ruleVersion;
    record.scopeID = coverage.scope.id;
    record.scanner = coverage.scope.scanner;
    record.phase = coverage.scope.phase;
    record.rootPath = coverage.scope.rootPath;
    record.targetPath = coverage.scope.targetPath;
    record.status = coverage.status;
    record.issueCount = coverage.issueCount;
    record.accessIssueCount = coverage.accessIssueCount;
    record.retainedIssueSampleCount = coverage.issues.size();
    // Uses the sample count set just above, so the order matters: 120 issues with 50 samples kept
    // records 70 omitted.
    record.omittedIssueCount = coverage.issueCount - record.retainedIssueSampleCount;
    return record;
}
