/*
 * Checks the builder that compares the results of an execution with its frozen plan and turns them
 * into a receipt only when they agree. Helpers make small plans and a result set in which all
 * items were moved; each case then damages that set and names the error expected, or none. The
 * order of the checks is part of the contract, so some cases hold two faults and expect the
 * earlier one. The remaining tests cover the contents of an accepted receipt, canonical text
 * matching, error texts and stored words.
 */
#include "ExecutionReceiptBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using Code = ExecutionResultReasonCode;
using ReceiptError = ExecutionReceiptBuildError;
using Status = ExecutionReceiptItemStatus;

// The fixed point for the times in this file. Cases move the start and end relative to it by
// milliseconds, so it must stay the same for plans and results.
const QDateTime receiptPlanFrozenAt(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// The path is derived from the identifier, and the estimate equals the allocated size. Results
// made from the item by outcome() therefore match it until a case changes them.
OperationPlanItem planItem(const QString &id, qint64 order, const OperationPlanItemCategory &category,
                           qint64 bytes)
{
    OperationPlanItem item;
    item.id = id;
    item.order = order;
    item.category = category;
    item.identity.originalPath = u"/h/" + id;
    item.identity.allocatedBytes = bytes;
    item.estimatedBytes = bytes;
    return item;
}

// Leaves orders and categories as the caller gave them, so a case can also build a plan that the
// builder must reject.
OperationPlan planOf(OperationPlanDomain domain, QList<OperationPlanItem> items)
{
    OperationPlan plan;
    plan.id = QUuid::createUuid();
    plan.domain = domain;
    plan.createdAt = plan.frozenAt = receiptPlanFrozenAt;
    // The builder checks its own sum; a plan total that overflows here simply stays unchecked.
    for (const OperationPlanItem &item : items)
        __builtin_add_overflow(plan.estimatedBytes, item.estimatedBytes, &plan.estimatedBytes);
    // The items are moved only after the loop has read their sizes.
    plan.items = std::move(items);
    return plan;
}

// Three items of one location adding up to 600 bytes. Their sizes differ, so a result matched to
// the wrong item shows in the byte checks.
OperationPlan cleanupPlan()
{
    const OperationPlanItemCategory caches = OperationPlanItemCategory::cleanup(u"user-caches"_qs);
    return planOf(OperationPlanDomain::cleanup,
                  {planItem(u"a"_qs, 0, caches, 100), planItem(u"b"_qs, 1, caches, 200),
                   planItem(u"c"_qs, 2, caches, 300)});
}

// The application comes first, followed by two residues. The builder requires that order and
// judges the residues by what happened to the application.
OperationPlan uninstallPlan()
{
    return planOf(OperationPlanDomain::uninstall,
                  {planItem(u"app"_qs, 0, OperationPlanItemCategory::applicationBundle(), 5000),
                   planItem(u"r1"_qs, 1, OperationPlanItemCategory::residue(AppResidueKind::cache), 40),
                   planItem(u"r2"_qs, 2, OperationPlanItemCategory::residue(AppResidueKind::logs), 2)});
}

// Copies identifier, order and path from the plan item, so the result belongs to it. The text is
// never blank, because a blank one is an error of its own, and the bytes default to zero, which
// outcomes other than a successful move need.
ExecutionItemResult outcome(const OperationPlanItem &item, Status status, Code code, qint64 bytes = 0)
{
    return {item.id, item.order, item.identity.originalPath, status, code, u"原因"_qs, bytes};
}

// Every item moved to the Trash, one second after the freeze.
ExecutionResultSet allMoved(const OperationPlan &plan)
{
    ExecutionResultSet results;
    results.domain = plan.domain;
    // A start after the freeze and an end after the start satisfy both time checks. Cases that
    // test those checks overwrite these values.
    results.startedAt = receiptPlanFrozenAt.addSecs(1);
    results.completedAt = receiptPlanFrozenAt.addSecs(2);
    for (const OperationPlanItem &item : plan.items)
        results.items.append(outcome(item, Status::succeeded, Code::movedToTrash, item.estimatedBytes));
    return results;
}

// One row of the error table: a plan, a change to its otherwise valid results, and the outcome
// expected.
struct Case
{
    const char *name;
    // A function and not a value, so that each case gets a plan of its own when it runs.
    std::function<OperationPlan()> plan;
    // Receives the plan as well, because replacing an outcome needs the plan item it belongs to.
    std::function<void(const OperationPlan &, ExecutionResultSet &)> change;
    // Empty when the builder has to accept the results.
    std::optional<ReceiptError> expected;
};

// Replaces the whole result at an index while keeping it tied to the same plan item. Only status,
// code and bytes vary, so the error expected comes from these and not from a wrong identifier or
// path.
void setOutcome(ExecutionResultSet &results, const OperationPlan &plan, qsizetype index, Status status,
                Code code, qint64 bytes = 0)
{
    results.items[index] = outcome(plan.items[index], status, code, bytes);
}

} // namespace

TEST(ExecutionReceiptBuilder, RunsItsChecksInOrderAndReportsTheFirstFailure)
{
    // This is 2^62. One such size fits in a qint64, but two add up to 2^63, one more than the
    // maximum.
    const qint64 half = std::numeric_limits<qint64>::max() / 2 + 1;
    // Two rows named "before missing" carry two faults. Writing a's result over b's leaves a twice
    // and b absent, and renaming b to x leaves x unplanned and b absent; the missing item is
    // reported in neither. In the order errors the first number is the one expected and the second
    // the one found: after swapping a and b, b stands at position 0 with order 1.
    const Case cases[]{
        {"domain", cleanupPlan, [](auto &, auto &r) { r.domain = OperationPlanDomain::uninstall; },
         ReceiptError::domainMismatch(OperationPlanDomain::cleanup, OperationPlanDomain::uninstall)},
        {"start before freeze", cleanupPlan,
         [](auto &, auto &r) {
             // The start is one millisecond before the freeze and the end lies before the start.
             // Both time checks would fail, and the freeze check has to win.
             r.startedAt = receiptPlanFrozenAt.addMSecs(-1);
             r.completedAt = r.startedAt.addSecs(-5);
         },
         ReceiptError::executionBeforePlanWasFrozen()},
        {"start at the freeze", cleanupPlan, [](auto &, auto &r) { r.startedAt = receiptPlanFrozenAt; }, std::nullopt},
        {"end before start", cleanupPlan, [](auto &, auto &r) { r.completedAt = r.startedAt.addMSecs(-1); },
         ReceiptError::invalidTimeRange()},
        {"duplicate before missing", cleanupPlan, [](auto &, auto &r) { r.items[1] = r.items[0]; },
         ReceiptError::duplicateResultID(u"a"_qs)},
        {"smallest duplicate", cleanupPlan,
         [](auto &, auto &r) {
             // c is the first duplicate met in the list, yet b is reported: the smallest
             // identifier is chosen, so the error does not depend on the order of the results.
             r.items = {r.items[2], r.items[2], r.items[1], r.items[1], r.items[0]};
         },
         ReceiptError::duplicateResultID(u"b"_qs)},
        {"unexpected before missing", cleanupPlan, [](auto &, auto &r) { r.items[1].itemID = u"x"_qs; },
         ReceiptError::unexpectedResult(u"x"_qs)},
        {"missing", cleanupPlan, [](auto &, auto &r) { r.items.removeLast(); },
         ReceiptError::missingResult(u"c"_qs)},
        {"other order", cleanupPlan, [](auto &, auto &r) { std::swap(r.items[0], r.items[1]); },
         ReceiptError::orderMismatch(u"b"_qs, 0, 1)},
        {"order value", cleanupPlan, [](auto &, auto &r) { r.items[1].order = 7; },
         ReceiptError::orderMismatch(u"b"_qs, 1, 7)},
        {"path", cleanupPlan, [](auto &, auto &r) { r.items[2].originalPath = u"/h/c2"_qs; },
         ReceiptError::pathMismatch(u"c"_qs)},
        {"negative bytes", cleanupPlan, [](auto &, auto &r) { r.items[0].actualBytes = -1; },
         ReceiptError::invalidActualCapacity(u"a"_qs, -1)},
        {"blank reason text", cleanupPlan,
         [](auto &, auto &r) { r.items[0].reasonText = u" \n\t\u3000 "_qs; },
         ReceiptError::unknownExecutionResult(u"a"_qs)},
        {"unknown executor result", cleanupPlan,
         [](auto &p, auto &r) { setOutcome(r, p, 0, Status::failed, Code::unknownExecutorResult); },
         ReceiptError::unknownExecutionResult(u"a"_qs)},
        {"application missing code", cleanupPlan,
         [](auto &p, auto &r) {
             // The status fits the code's stored word, execution.notExecuted.applicationMissing,
             // yet the builder treats this code like an unknown executor result. It is rejected as
             // unknown and not as a mismatch of status and reason.
             setOutcome(r, p, 1, Status::notExecuted, Code::uninstallApplicationMissing);
         },
         ReceiptError::unknownExecutionResult(u"b"_qs)},
        {"moved with a failure code", cleanupPlan,
         [](auto &p, auto &r) { setOutcome(r, p, 0, Status::succeeded, Code::moveSystemFailure, 100); },
         ReceiptError::statusReasonMismatch(u"a"_qs)},
        {"cleanup skip with a bundle code", cleanupPlan,
         [](auto &p, auto &r) { setOutcome(r, p, 1, Status::skipped, Code::bundleIdentifierInvalid); },
         ReceiptError::statusReasonMismatch(u"b"_qs)},
        {"cleanup held back by an application", cleanupPlan,
         [](auto &p, auto &r) {
             // A cleanup plan has no application whose failure could hold an item back, so this
             // code contradicts the item's category although the status suits it.
             setOutcome(r, p, 2, Status::notExecuted, Code::notExecutedAfterApplicationFailure);
         },
         ReceiptError::statusReasonMismatch(u"c"_qs)},
        {"failed with bytes", cleanupPlan,
         [](auto &p, auto &r) { setOutcome(r, p, 1, Status::failed, Code::movePermissionDenied, 200); },
         ReceiptError::invalidActualCapacity(u"b"_qs, 200)},
        {"moved bytes differ from the estimate", cleanupPlan,
         [](auto &, auto &r) { r.items[2].actualBytes = 299; }, ReceiptError::invalidActualCapacity(u"c"_qs, 299)},
        {"byte overflow",
         [=] {
             // Each item is valid by itself and moved with exactly its estimate, so the checks on
             // single items pass and only the sum fails.
             const auto category = OperationPlanItemCategory::cleanup(u"user-caches"_qs);
             return planOf(OperationPlanDomain::cleanup,
                           {planItem(u"a"_qs, 0, category, half), planItem(u"b"_qs, 1, category, half)});
         },
         [](auto &, auto &) {}, ReceiptError::capacityOverflow()},
        {"success after the abort", cleanupPlan,
         [](auto &p, auto &r) {
             // a was moved and b is the abort, but c is left as moved. After the abort the
             // remaining items must be marked as not executed, so a success there is an error.
             r.wasUserAborted = true;
             setOutcome(r, p, 1, Status::aborted, Code::userCancelledAtBoundary);
         },
         ReceiptError::cancellationSequenceInvalid()},
        {"abort without the user's stop", cleanupPlan,
         [](auto &p, auto &r) {
             // The items form a proper stop, but wasUserAborted remains false. The flag and the
             // item states have to agree in both directions; the next case sets the flag without
             // an abort.
             setOutcome(r, p, 1, Status::aborted, Code::userCancelledAtBoundary);
             setOutcome(r, p, 2, Status::notExecuted, Code::notExecutedAfterUserCancellation);
         },
         ReceiptError::cancellationSequenceInvalid()},
        {"user's stop without an abort", cleanupPlan, [](auto &, auto &r) { r.wasUserAborted = true; },
         ReceiptError::cancellationSequenceInvalid()},
        {"cancelled items without an abort", cleanupPlan,
         [](auto &p, auto &r) {
             // c claims to have been cancelled although no item before it was aborted.
             setOutcome(r, p, 2, Status::notExecuted, Code::notExecutedAfterUserCancellation);
         },
         ReceiptError::cancellationSequenceInvalid()},
        {"a clean stop", cleanupPlan,
         [](auto &p, auto &r) {
             // The accepted shape of a stop: items finished before it keep their result, one item
             // is aborted at the boundary, and those after it are not executed because of the
             // cancellation.
             r.wasUserAborted = true;
             setOutcome(r, p, 1, Status::aborted, Code::userCancelledAtBoundary);
             setOutcome(r, p, 2, Status::notExecuted, Code::notExecutedAfterUserCancellation);
         },
         std::nullopt},
        {"residue first",
         [] {
             // The results match this plan in full. The fault lies in the plan itself, whose first
             // item is a residue.
             return planOf(
                 OperationPlanDomain::uninstall,
                 {planItem(u"r1"_qs, 0, OperationPlanItemCategory::residue(AppResidueKind::cache), 40),
                  planItem(u"app"_qs, 1, OperationPlanItemCategory::applicationBundle(), 5000)});
         },
         [](auto &, auto &) {}, ReceiptError::uninstallApplicationNotFirst()},
        {"residue moved after a skipped application", uninstallPlan,
         [](auto &p, auto &r) {
             // The application was skipped, so both residues should have been held back. r1 was,
             // but r2 still counts as moved, and the error names r2.
             setOutcome(r, p, 0, Status::skipped, Code::applicationStillRunning);
             setOutcome(r, p, 1, Status::notExecuted, Code::notExecutedAfterApplicationFailure);
         },
         ReceiptError::uninstallResidueStateInvalid(u"r2"_qs)},
        {"residue held back after a moved application", uninstallPlan,
         [](auto &p, auto &r) {
             // The opposite fault: the application was moved, so there is no application failure
             // that could hold r1 back.
             setOutcome(r, p, 1, Status::notExecuted, Code::notExecutedAfterApplicationFailure);
         },
         ReceiptError::uninstallResidueStateInvalid(u"r1"_qs)},
        {"residues held back after a failed application", uninstallPlan,
         [](auto &p, auto &r) {
             // A failed application with both residues held back is consistent, and so is
             // accepted. A skipped application is covered by the case above, where r1 passes in
             // the same state.
             setOutcome(r, p, 0, Status::failed, Code::moveSystemFailure);
             setOutcome(r, p, 1, Status::notExecuted, Code::notExecutedAfterApplicationFailure);
             setOutcome(r, p, 2, Status::notExecuted, Code::notExecutedAfterApplicationFailure);
         },
         std::nullopt},
        {"stopped at the application", uninstallPlan,
         [](auto &p, auto &r) {
             // The abort falls on the application itself. Its residues carry the cancellation code
             // here and not the application failure code, and this is accepted as well.
             r.wasUserAborted = true;
             setOutcome(r, p, 0, Status::aborted, Code::userCancelledAtBoundary);
             setOutcome(r, p, 1, Status::notExecuted, Code::notExecutedAfterUserCancellation);
             setOutcome(r, p, 2, Status::notExecuted, Code::notExecutedAfterUserCancellation);
         },
         std::nullopt},
        {"residue skips of their own", uninstallPlan,
         [](auto &p, auto &r) {
             // After a moved application, residues may be skipped for reasons of their own.
             // bundleIdentifierInvalid is allowed here, while the same code on a cleanup item was
             // rejected above.
             setOutcome(r, p, 1, Status::skipped, Code::residueRuleMismatch);
             setOutcome(r, p, 2, Status::skipped, Code::bundleIdentifierInvalid);
         },
         std::nullopt},
        {"application skip codes are not residue codes", uninstallPlan,
         [](auto &p, auto &r) { setOutcome(r, p, 2, Status::skipped, Code::applicationStillRunning); },
         ReceiptError::statusReasonMismatch(u"r2"_qs)},
    };
    // Runs all rows through the same steps: make the plan, make valid results for it, damage them,
    // build.
    for (const Case &c : cases) {
        const OperationPlan plan = c.plan();
        ExecutionResultSet results = allMoved(plan);
        // Applied after the valid results are complete, so a case needs to state only what is
        // wrong.
        c.change(plan, results);
        const auto receipt = ExecutionReceiptBuilder().build(plan, results, QUuid::createUuid());
        if (c.expected) {
            // Ends the test if a receipt was built after all, because error() must not be read
            // from a result that holds a value.
            ASSERT_FALSE(receipt.has_value()) << c.name;
            EXPECT_EQ(receipt.error(), *c.expected)
                << c.name << ": " << receipt.error().description().toStdString();
        } else {
            // The error text in the message is evaluated only when this expectation fails, which
            // is when there is an error to read.
            EXPECT_TRUE(receipt.has_value()) << c.name << ": " << receipt.error().description().toStdString();
        }
    }
}

TEST(ExecutionReceiptBuilder, AVerifiedReceiptCarriesThePlanAndTheResults)
{
    const OperationPlan plan = cleanupPlan();
    ExecutionResultSet results = allMoved(plan);
    // Turns b into a skip with zero bytes. The receipt must then count two successes with 100 +
    // 300 = 400 bytes, against three planned items with 600.
    setOutcome(results, plan, 1, Status::skipped, Code::metadataChanged);
    // The spaces and the line break around the text are deliberate: they let the later check
    // notice trimming.
    results.items[1].reasonText = u"  文件容量或修改时间已变化，请重新扫描后再决定。\n"_qs;
    const QUuid receiptID = QUuid::createUuid();

    const auto built = ExecutionReceiptBuilder().build(plan, results, receiptID);
    ASSERT_TRUE(built.has_value()) << built.error().description().toStdString();
    const ExecutionReceipt &receipt = *built;
    EXPECT_EQ(receipt.id, receiptID);
    EXPECT_EQ(receipt.planID, plan.id);
    EXPECT_EQ(receipt.domain, OperationPlanDomain::cleanup);
    EXPECT_EQ(receipt.startedAt, results.startedAt);
    EXPECT_EQ(receipt.completedAt, results.completedAt);
    EXPECT_EQ(receipt.expectedItemCount, 3);
    // The expected figures come from the plan and still include the skipped item. The succeeded
    // figures below leave it out.
    EXPECT_EQ(receipt.expectedBytes, 600);
    EXPECT_EQ(receipt.succeededCount, 2);
    EXPECT_EQ(receipt.succeededBytes, 400);
    EXPECT_FALSE(receipt.wasUserAborted);
    EXPECT_EQ(receipt.warnings, QList{ExecutionReceiptWarning::trashSpaceMayNotBeReleasedImmediately});
    // Guards the access to items[1] that follows.
    ASSERT_EQ(receipt.items.size(), 3);
    const ExecutionReceiptItem &skipped = receipt.items[1];
    EXPECT_EQ(skipped.id, u"b");
    EXPECT_EQ(skipped.order, 1);
    EXPECT_EQ(skipped.originalPath, u"/h/b");
    EXPECT_EQ(skipped.category, OperationPlanItemCategory::cleanup(u"user-caches"_qs));
    // The receipt keeps the estimate of 200 next to the actual 0, so what was planned remains
    // visible for an item that was not moved.
    EXPECT_EQ(skipped.estimatedBytes, 200);
    EXPECT_EQ(skipped.status, Status::skipped);
    EXPECT_EQ(skipped.reasonCode, Code::metadataChanged);
    // The executor's text is kept as it came.
    EXPECT_EQ(skipped.reasonText, results.items[1].reasonText);
    EXPECT_EQ(skipped.actualBytes, 0);

    // Adding up the counts of all statuses must give the number of items again. A status that
    // count() missed or counted twice would break the sum.
    qint64 counted = 0;
    for (Status status : allCases<Status>())
        counted += receipt.count(status);
    EXPECT_EQ(counted, receipt.expectedItemCount);
    EXPECT_EQ(receipt.count(Status::skipped), 1);
    EXPECT_EQ(receipt.count(Status::aborted), 0);
}

TEST(ExecutionReceiptBuilder, IdentifiersAndPathsCompareAsCanonicalText)
{
    // "é" composed in the plan, decomposed in the executor's result.
    const OperationPlan plan =
        planOf(OperationPlanDomain::cleanup,
               {planItem(u"caf\u00e9"_qs, 0, OperationPlanItemCategory::cleanup(u"user-caches"_qs), 10)});
    // The results start out with the plan's composed spelling and are then overwritten with the
    // decomposed one, in both the identifier and the path. An exact comparison would report the
    // item as unexpected.
    ExecutionResultSet results = allMoved(plan);
    results.items[0].itemID = u"cafe\u0301"_qs;
    results.items[0].originalPath = u"/h/cafe\u0301"_qs;
    const auto receipt = ExecutionReceiptBuilder().build(plan, results, QUuid::createUuid());
    ASSERT_TRUE(receipt.has_value());
    // The receipt takes its spelling from the plan and not from the executor. QString's == is
    // exact, so the decomposed form would fail here.
    EXPECT_EQ(receipt->items[0].id, plan.items[0].id);
    EXPECT_EQ(receipt->items[0].originalPath, plan.items[0].identity.originalPath);
}

TEST(ExecutionReceiptBuilder, ErrorDescriptionsInsertTheirPayload)
{
    // Includes a payload that reads %1, which must appear unchanged and not be taken as a place to
    // fill in, and negative numbers, which keep their sign. The text for a domain mismatch does
    // not name the two domains.
    const struct
    {
        ReceiptError error;
        QString description;
    } table[]{
        {ReceiptError::domainMismatch(OperationPlanDomain::cleanup, OperationPlanDomain::uninstall),
         u"执行结果领域与冻结计划不一致。"_qs},
        {ReceiptError::duplicateResultID(u"a"_qs), u"执行结果包含重复项目：a"_qs},
        {ReceiptError::missingResult(u"a"_qs), u"冻结计划项目缺少执行结果：a"_qs},
        {ReceiptError::unexpectedResult(u"%1"_qs), u"执行结果包含计划外项目：%1"_qs},
        {ReceiptError::orderMismatch(u"b"_qs, 0, -3), u"执行结果顺序与计划不一致：b，预计 0，实际 -3。"_qs},
        {ReceiptError::pathMismatch(u"a"_qs), u"执行结果路径与冻结计划不一致：a"_qs},
        {ReceiptError::invalidActualCapacity(u"a"_qs, -1), u"执行结果容量非法：a，-1 bytes。"_qs},
        {ReceiptError::statusReasonMismatch(u"a"_qs), u"执行结果状态与原因代码不一致：a"_qs},
        {ReceiptError::unknownExecutionResult(u"a"_qs), u"执行器返回未知结果：a"_qs},
        {ReceiptError::uninstallResidueStateInvalid(u"r"_qs), u"应用本体结果与残留状态不一致：r"_qs},
        {ReceiptError::executionBeforePlanWasFrozen(), u"执行开始时间早于计划冻结时间。"_qs},
        {ReceiptError::invalidTimeRange(), u"执行完成时间早于开始时间。"_qs},
        {ReceiptError::capacityOverflow(), u"执行收据容量合计溢出。"_qs},
        {ReceiptError::cancellationSequenceInvalid(), u"执行中止状态与后续未执行项目不一致。"_qs},
        {ReceiptError::uninstallApplicationNotFirst(), u"卸载收据的第一项不是应用本体。"_qs},
    };
    for (const auto &row : table)
        EXPECT_EQ(row.error.description(), row.description);
}

TEST(ExecutionReceiptBuilder, StoredWordsOfResultCodesStatusesAndWarnings)
{
    // Listed in the declaration order of the enum, since the loop below pairs words and cases by
    // index. The words are grouped by outcome and differ from the case names, so renaming a case
    // must leave them alone.
    const QStringList codes{
        u"execution.movedToTrash"_qs,
        u"execution.move.permissionDenied"_qs,
        u"execution.move.systemFailure"_qs,
        u"execution.skip.pathOutsideAllowedRoot"_qs,
        u"execution.skip.pathChanged"_qs,
        u"execution.skip.symbolicLinkDetected"_qs,
        u"execution.skip.fileTypeChanged"_qs,
        u"execution.skip.identityChanged"_qs,
        u"execution.skip.metadataChanged"_qs,
        u"execution.skip.validationPermissionDenied"_qs,
        u"execution.skip.bundleIdentifierInvalid"_qs,
        u"execution.skip.bundleIdentifierChanged"_qs,
        u"execution.skip.applicationStillRunning"_qs,
        u"execution.skip.residueRuleMismatch"_qs,
        u"execution.unknown.executorResult"_qs,
        u"execution.abort.userCancelledAtBoundary"_qs,
        u"execution.notExecuted.userCancellation"_qs,
        u"execution.notExecuted.applicationFailure"_qs,
        u"execution.notExecuted.applicationMissing"_qs,
    };
    const QList<Code> cases = allCases<Code>();
    // Stops before the loop when a code has no word here, which would otherwise index past the end
    // of the list.
    ASSERT_EQ(cases.size(), codes.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(storedForm(cases[i]), codes[i]);
        // Reading back shows that no two codes share a word.
        EXPECT_EQ(fromStoredForm<Code>(codes[i]), cases[i]);
    }
    // Neither the bare case name nor a word with a similar ending is accepted.
    EXPECT_FALSE(fromStoredForm<Code>(u"movedToTrash"));
    EXPECT_FALSE(fromStoredForm<Code>(u"execution.notExecuted.userCancelled"));

    // Collected in enum order, so the comparison fixes the order of the statuses as well as their
    // words.
    QStringList statuses;
    for (Status status : allCases<Status>())
        statuses.append(storedForm(status));
    EXPECT_EQ(statuses,
              (QStringList{u"succeeded"_qs, u"failed"_qs, u"skipped"_qs, u"aborted"_qs, u"notExecuted"_qs}));
    // The warning is stored under its case name, as the statuses are, without the dotted prefix of
    // the result codes.
    EXPECT_EQ(storedForm(ExecutionReceiptWarning::trashSpaceMayNotBeReleasedImmediately),
              u"trashSpaceMayNotBeReleasedImmediately");
}
