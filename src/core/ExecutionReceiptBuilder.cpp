/*
 * Checks an executor's results against the frozen plan and assembles the receipt when they agree;
 * the first disagreement ends the build with its error. build() compares domains and times, then
 * the sets of ids, and then walks plan and results side by side by index, copying each checked
 * pair. Rules that span several items, for cancellation and uninstalling, run last on the
 * assembled items. No state is kept between calls, and a failed build hands out no partial
 * receipt.
 */
#include "ExecutionReceiptBuilder.h"

#include "CanonicalText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

using Code = ExecutionResultReasonCode;
using Error = ExecutionReceiptBuildError;
using Status = ExecutionReceiptItemStatus;
using CategoryKind = OperationPlanItemCategory::Kind;

// Skip codes accepted for every category. A new skip code missing both here and in isSkipOf()
// makes the build fail with statusReasonMismatch.
bool isIdentitySkip(Code code)
{
    switch (code) {
    case Code::pathOutsideAllowedRoot:
    case Code::pathChanged:
    case Code::symbolicLinkDetected:
    case Code::fileTypeChanged:
    case Code::identityChanged:
    case Code::metadataChanged:
    case Code::validationPermissionDenied:
        return true;
    default:
        return false;
    }
}

// Adds the codes tied to a category: residueRuleMismatch fits only a residue and
// applicationStillRunning only a bundle, while a cleanup item has nothing beyond the shared codes.
bool isSkipOf(Code code, CategoryKind category)
{
    if (isIdentitySkip(code))
        return true;
    switch (category) {
    case CategoryKind::residue:
        return code == Code::bundleIdentifierInvalid || code == Code::residueRuleMismatch;
    case CategoryKind::applicationBundle:
        return code == Code::bundleIdentifierInvalid || code == Code::bundleIdentifierChanged ||
               code == Code::applicationStillRunning;
    case CategoryKind::cleanup:
        return false;
    }
    return false;
}

// Defines which codes each status may carry, so that a receipt cannot show, say, a failed item
// with the movedToTrash code.
bool statusAcceptsCode(Status status, Code code, CategoryKind category)
{
    switch (status) {
    case Status::succeeded:
        return code == Code::movedToTrash;
    case Status::failed:
        return code == Code::movePermissionDenied || code == Code::moveSystemFailure;
    case Status::skipped:
        return isSkipOf(code, category);
    case Status::aborted:
        return code == Code::userCancelledAtBoundary;
    case Status::notExecuted:
        // Only residues depend on an application, so the application-failure code is refused for
        // other categories.
        return code == Code::notExecutedAfterUserCancellation ||
               (code == Code::notExecutedAfterApplicationFailure && category == CategoryKind::residue);
    }
    return false;
}

std::optional<Error> validateStatusAndReason(const ExecutionItemResult &result,
                                             const OperationPlanItem &planItem)
{
    // Tested before the pairing, which would refuse this code too but report it as a status
    // mismatch.
    if (result.reasonCode == Code::uninstallApplicationMissing)
        return Error::unknownExecutionResult(planItem.id);
    if (!statusAcceptsCode(result.status, result.reasonCode, planItem.category.kind()))
        return Error::statusReasonMismatch(planItem.id);
    return std::nullopt;
}

bool isNotExecutedWith(const ExecutionReceiptItem &item, Code code)
{
    return item.status == Status::notExecuted && item.reasonCode == code;
}

// Ties the run's abort flag to the item sequence. With four items and the stop at index 1, item 0
// must have been attempted, and items 2 and 3 must be not executed because of the cancellation.
std::optional<Error> validateCancellation(const QList<ExecutionReceiptItem> &items, bool wasUserAborted)
{
    QList<qsizetype> aborted;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].status == Status::aborted)
            aborted.append(i);
    }
    // The flag demands exactly one aborted item, and its absence demands none.
    if (aborted.size() != (wasUserAborted ? 1 : 0))
        return Error::cancellationSequenceInvalid();
    if (aborted.isEmpty()) {
        // Without an aborted item, nothing can have been left out because of a cancellation.
        const bool cancelledLater =
            std::any_of(items.cbegin(), items.cend(), [](const ExecutionReceiptItem &item) {
                return item.reasonCode == Code::notExecutedAfterUserCancellation;
            });
        return cancelledLater ? std::optional(Error::cancellationSequenceInvalid()) : std::nullopt;
    }
    const qsizetype boundary = aborted.front();
    // Items before the stop were reached, so none of them may be marked as not executed.
    for (qsizetype i = 0; i < boundary; ++i) {
        if (items[i].status == Status::notExecuted)
            return Error::cancellationSequenceInvalid();
    }
    for (qsizetype i = boundary + 1; i < items.size(); ++i) {
        if (!isNotExecutedWith(items[i], Code::notExecutedAfterUserCancellation))
            return Error::cancellationSequenceInvalid();
    }
    return std::nullopt;
}

// The application bundle comes first, and its outcome decides what its residues may show.
std::optional<Error> validateUninstall(const QList<ExecutionReceiptItem> &items)
{
    if (items.isEmpty() || items.front().category.kind() != CategoryKind::applicationBundle)
        return Error::uninstallApplicationNotFirst();
    const ExecutionReceiptItem &application = items.front();
    // The application is the first item, so nothing earlier can have prevented its execution.
    if (application.status == Status::notExecuted)
        return Error::uninstallResidueStateInvalid(application.id);
    for (qsizetype i = 1; i < items.size(); ++i) {
        const ExecutionReceiptItem &residue = items[i];
        bool valid = true;
        switch (application.status) {
        case Status::succeeded:
            // After a successful move residues may have outcomes of their own, but cannot blame an
            // application failure.
            valid = residue.reasonCode != Code::notExecutedAfterApplicationFailure;
            break;
        case Status::failed:
        case Status::skipped:
            // A bundle that stayed in place must keep all its residues in place too.
            valid = isNotExecutedWith(residue, Code::notExecutedAfterApplicationFailure);
            break;
        case Status::aborted:
            valid = isNotExecutedWith(residue, Code::notExecutedAfterUserCancellation);
            break;
        case Status::notExecuted:
            valid = false;
            break;
        }
        if (!valid)
            return Error::uninstallResidueStateInvalid(residue.id);
    }
    return std::nullopt;
}

// Every result id at most once, every result planned, every planned item with a result; ids compare
// as canonically equivalent text.
std::optional<Error> validateItemSets(const OperationPlan &plan, const ExecutionResultSet &resultSet)
{
    QHash<QString, qsizetype> occurrences;
    QStringList duplicates;
    for (const ExecutionItemResult &result : resultSet.items) {
        // Testing for exactly 2 lists an id once, even if it occurs three times.
        if (++occurrences[CanonicalText::canonical(result.itemID)] == 2)
            duplicates.append(result.itemID);
    }
    // Choosing the least duplicate makes the reported id independent of the order of the results.
    if (!duplicates.isEmpty())
        return Error::duplicateResultID(
            *std::min_element(duplicates.cbegin(), duplicates.cend(), CanonicalText::less));

    // With unique ids on both sides, the two loops below prove the sets equal, and thus the lists
    // equally long, before build() pairs them by index.
    QSet<QString> planIDs;
    for (const OperationPlanItem &item : plan.items)
        planIDs.insert(CanonicalText::canonical(item.id));
    for (const ExecutionItemResult &result : resultSet.items) {
        if (!planIDs.contains(CanonicalText::canonical(result.itemID)))
            return Error::unexpectedResult(result.itemID);
    }
    for (const OperationPlanItem &item : plan.items) {
        if (!occurrences.contains(CanonicalText::canonical(item.id)))
            return Error::missingResult(item.id);
    }
    return std::nullopt;
}

// Checks one pair from the same index, identity first, so that later errors can name the planned
// item.
std::optional<Error> validateResult(const ExecutionItemResult &result, const OperationPlanItem &planItem)
{
    // With a plan of A (order 0) and B (order 1), results listed as B, A fail at the first slot:
    // B, expected 0, actual 1.
    if (!CanonicalText::equal(result.itemID, planItem.id))
        return Error::orderMismatch(result.itemID, planItem.order, result.order);
    if (result.order != planItem.order)
        return Error::orderMismatch(planItem.id, planItem.order, result.order);
    if (!CanonicalText::equal(result.originalPath, planItem.identity.originalPath))
        return Error::pathMismatch(planItem.id);
    if (result.actualBytes < 0)
        return Error::invalidActualCapacity(planItem.id, result.actualBytes);
    if (result.reasonText.trimmed().isEmpty() || result.reasonCode == Code::unknownExecutorResult)
        return Error::unknownExecutionResult(planItem.id);
    if (const std::optional<Error> mismatch = validateStatusAndReason(result, planItem))
        return mismatch;
    // Success must report exactly the planned estimate: for 4096 planned bytes, 4000 is refused,
    // as is 4096 on a skipped item.
    const qint64 expectedBytes = result.status == Status::succeeded ? planItem.estimatedBytes : 0;
    if (result.actualBytes != expectedBytes)
        return Error::invalidActualCapacity(planItem.id, result.actualBytes);
    return std::nullopt;
}

} // namespace

std::expected<ExecutionReceipt, ExecutionReceiptBuildError>
ExecutionReceiptBuilder::build(const OperationPlan &plan, const ExecutionResultSet &resultSet,
                               const QUuid &receiptID) const
{
    // The cheap checks on the whole run come first; their errors name no item.
    if (plan.domain != resultSet.domain)
        return std::unexpected(Error::domainMismatch(plan.domain, resultSet.domain));
    if (resultSet.startedAt < plan.frozenAt)
        return std::unexpected(Error::executionBeforePlanWasFrozen());
    if (resultSet.completedAt < resultSet.startedAt)
        return std::unexpected(Error::invalidTimeRange());
    if (const std::optional<Error> error = validateItemSets(plan, resultSet))
        return std::unexpected(*error);

    ExecutionReceipt receipt;
    receipt.id = receiptID;
    receipt.planID = plan.id;
    receipt.domain = plan.domain;
    receipt.startedAt = resultSet.startedAt;
    receipt.completedAt = resultSet.completedAt;
    receipt.expectedItemCount = plan.items.size();
    receipt.expectedBytes = plan.estimatedBytes;
    receipt.wasUserAborted = resultSet.wasUserAborted;
    receipt.warnings = {ExecutionReceiptWarning::trashSpaceMayNotBeReleasedImmediately};
    // Results must already be in plan order, as nothing is sorted here.
    for (qsizetype k = 0; k < plan.items.size(); ++k) {
        const OperationPlanItem &planItem = plan.items[k];
        // Only a plan that breaks its own unique-id rule can have more items than results.
        if (k >= resultSet.items.size())
            return std::unexpected(Error::missingResult(planItem.id));
        const ExecutionItemResult &result = resultSet.items[k];
        if (const std::optional<Error> error = validateResult(result, planItem))
            return std::unexpected(*error);
        if (result.status == Status::succeeded) {
            ++receipt.succeededCount;
            // The builtin returns true on overflow, and the receipt with the wrapped sum is then
            // discarded.
            if (__builtin_add_overflow(receipt.succeededBytes, result.actualBytes, &receipt.succeededBytes))
                return std::unexpected(Error::capacityOverflow());
        }
        // Id and path are copied from the plan, because the result's spelling need only be
        // canonically equivalent.
        receipt.items.append({planItem.id, result.order, planItem.identity.originalPath, planItem.category,
                              planItem.estimatedBytes, result.status, result.reasonCode, result.reasonText,
                              result.actualBytes});
    }
    // Needs the complete list, since the stop is judged by what stands before and after it.
    if (const std::optional<Error> error = validateCancellation(receipt.items, resultSet.wasUserAborted))
        return std::unexpected(*error);
    if (plan.domain == OperationPlanDomain::uninstall) {
        if (const std::optional<Error> error = validateUninstall(receipt.items))
            return std::unexpected(*error);
    }
    return receipt;
}
