/*
 * Builds fixed plans, results and receipts for one cleanup run and one uninstall run, plus history
 * entries and records made from them. Data flows one way: a plan is built first, results take
 * their ids, order and paths from its items, and a receipt joins plan and results item by item.
 * Nothing is shared or cached, so each call returns a fresh value that a test may alter without
 * touching another. Ids, dates and sizes are literals, which is why two calls of the same builder
 * describe the same operation. Totals written as literals have to be kept in step with the items
 * by hand.
 */
#include "HistoryFixtures.h"

#include "UuidText.h"

namespace HistoryFixtures {

// Fixed to UTC so that the dates mean the same instant whatever time zone the test machine uses.
QDateTime utc(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), Qt::UTC);
}

QUuid uuid(const char *text)
{
    // The parse result is dereferenced without a check, so text has to be a UUID that
    // UuidText::parse accepts. It is meant for literals, not for input that may be malformed.
    return *UuidText::parse(QString::fromLatin1(text));
}

namespace {

const char *const cleanupPlanID = "6F1C2B1E-0D4A-4E55-9C3B-1A2B3C4D5E6F";
const char *const uninstallPlanID = "A0B1C2D3-E4F5-4607-8899-AABBCCDDEEFF";
const char *const scanID = "11111111-2222-4333-8444-555555555555";

// Both plans, their items' evidence and the coverage records take their scan from here, so the id,
// start and rule version agree wherever they appear.
ScanContext scan()
{
    return {uuid(scanID), utc(2026, 3, 1, 7, 59, 30, 125), QStringLiteral("fixed-rules-1")};
}

OperationPlanItem cleanupItem(qint64 order, const QString &path, quint64 inode)
{
    OperationPlanItem item;
    // The id repeats the device and inode of the identity below, so the three must change
    // together. Inode 42 gives "user-caches|16777220|42|/Users/me/Library/Caches/b.cache".
    // QString::number picks its unsigned overload for a quint64, so largeInode is written as
    // 9223372036854775813 and not as a negative number. Passing both values to one arg() call
    // keeps a percent sign in the path from being taken for a placeholder.
    item.id = QStringLiteral("user-caches|16777220|%1|%2").arg(QString::number(inode), path);
    item.category = OperationPlanItemCategory::cleanup(QStringLiteral("user-caches"));
    item.order = order;
    // Allocated and logical size differ on purpose-built values, 4096 against 1000, so a mix-up of
    // the two shows. The estimate further down follows the allocated size.
    item.identity = {
        .originalPath = path,
        .scanRootPath = QStringLiteral("/Users/me/Library/Caches"),
        .itemType = IdentitySnapshotItemType::cleanupRegularFile,
        .deviceID = 16777220,
        .inode = inode,
        .allocatedBytes = 4096,
        .logicalBytes = 1000,
        .modifiedSeconds = 1741338300,
        .modifiedNanoseconds = 123456789,
        .bundleIdentifier = std::nullopt,
    };
    item.evidence.category = CandidateCategory::cleanup(QStringLiteral("user-caches"));
    item.evidence.origin = {scan(), QStringLiteral("cleanup.user-caches"), CandidateRuleCode::userCaches,
                            std::nullopt};
    item.evidence.sourcePath = path;
    item.estimatedBytes = 4096;
    item.safetyBoundary = OperationPlanSafetyBoundary::cleanupRegularFileOnly;
    return item;
}

OperationPlanCoverageRecord coverageRecord(const QString &scopeID, ScannerKind scanner, ScanPhase phase,
                                           const QString &rootPath)
{
    OperationPlanCoverageRecord record;
    // Id, start and rule version come from the same scan that the plan lists in
    // sourceScanContexts, which ties the coverage to that context.
    record.contextID = uuid(scanID);
    record.contextStartedAt = scan().startedAt;
    record.ruleVersion = scan().ruleVersion;
    record.scopeID = scopeID;
    record.scanner = scanner;
    record.phase = phase;
    record.rootPath = rootPath;
    record.status = CoverageStatus::partial;
    // The counts fit together: 3 issues are 1 retained sample plus 2 omitted ones, and the 2
    // access issues are among the 3.
    record.issueCount = 3;
    record.accessIssueCount = 2;
    record.retainedIssueSampleCount = 1;
    record.omittedIssueCount = 2;
    return record;
}

// Id, order and path are taken from the plan's item rather than passed in, so a result cannot
// drift from the item it reports on.
ExecutionItemResult result(const OperationPlanItem &item, ExecutionReceiptItemStatus status,
                           ExecutionResultReasonCode code, const QString &reason, qint64 bytes)
{
    return {item.id, item.order, item.identity.originalPath, status, code, reason, bytes};
}

// What was planned (category, estimate) comes from the item, what happened (status, reason, actual
// bytes) from the result. The values are positional, so their order must follow the fields of
// ExecutionReceiptItem.
ExecutionReceiptItem receiptItem(const OperationPlanItem &item, const ExecutionItemResult &result)
{
    return {item.id,       item.order,       item.identity.originalPath, item.category,     item.estimatedBytes,
            result.status, result.reasonCode, result.reasonText,          result.actualBytes};
}

// Derives a receipt from a plan and its results. Items are paired by index, not by id, so results
// must hold an entry for each plan item, in the plan's order.
ExecutionReceipt receiptOf(const OperationPlan &plan, const ExecutionResultSet &results, const char *receiptID)
{
    ExecutionReceipt receipt;
    receipt.id = uuid(receiptID);
    receipt.planID = plan.id;
    receipt.domain = plan.domain;
    receipt.startedAt = results.startedAt;
    receipt.completedAt = results.completedAt;
    receipt.expectedItemCount = plan.items.size();
    receipt.expectedBytes = plan.estimatedBytes;
    receipt.wasUserAborted = results.wasUserAborted;
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        receipt.items.append(receiptItem(plan.items[i], results.items[i]));
        // Only succeeded items add to the totals. For the cleanup run the first item adds 1 and
        // 4096 bytes and the skipped second adds nothing, so 4096 of the expected 8192 bytes are
        // reported.
        if (results.items[i].status == ExecutionReceiptItemStatus::succeeded) {
            ++receipt.succeededCount;
            receipt.succeededBytes += results.items[i].actualBytes;
        }
    }
    receipt.warnings = {ExecutionReceiptWarning::trashSpaceMayNotBeReleasedImmediately};
    return receipt;
}

} // namespace

OperationPlan cleanupPlan()
{
    OperationPlan plan;
    plan.id = uuid(cleanupPlanID);
    plan.domain = OperationPlanDomain::cleanup;
    plan.createdAt = utc(2026, 3, 1, 8, 0, 0, 250);
    plan.frozenAt = plan.createdAt;
    plan.sourceScanContexts = {OperationPlanScanContextSnapshot::of(scan())};
    OperationPlanCoverageRecord downloads = coverageRecord(
        QStringLiteral("cleanup.downloads"), ScannerKind::disk, ScanPhase::discover, QStringLiteral("/Users/me/Downloads"));
    // Set on this record alone; the caches record keeps its target path unset, so both forms of
    // the optional field occur.
    downloads.targetPath = QStringLiteral("/Users/me/Downloads/Installers");
    plan.coverageSummary.records = {
        coverageRecord(QStringLiteral("cleanup.user-caches"), ScannerKind::disk, ScanPhase::discover,
                       QStringLiteral("/Users/me/Library/Caches")),
        downloads,
    };

    // The two items take opposite sides of the optional fields: this one sets only the
    // modification date, the second only the matched value and the restriction. The large inode
    // sits here and an ordinary one, 42, in the second.
    OperationPlanItem first = cleanupItem(0, QStringLiteral("/Users/me/Library/Caches/a.cache"), largeInode);
    first.evidence.lastModifiedAt = utc(2025, 3, 7, 9, 5, 0, 123);
    OperationPlanItem second = cleanupItem(1, QStringLiteral("/Users/me/Library/Caches/b.cache"), 42);
    second.evidence.origin.matchedValue = QStringLiteral("b.cache");
    second.evidence.restrictionReason = RestrictionReason::sizeLimit;
    plan.items = {first, second};
    // Two items of 4096 bytes each. The sum is not computed, so it must be changed along with the
    // items.
    plan.estimatedBytes = 8192;
    plan.warnings = {OperationPlanWarning::trashOnly, OperationPlanWarning::executionIdentityRevalidationRequired};
    return plan;
}

OperationPlan uninstallPlan()
{
    OperationPlan plan;
    plan.id = uuid(uninstallPlanID);
    plan.domain = OperationPlanDomain::uninstall;
    plan.createdAt = utc(2026, 3, 2, 10, 15, 0, 500);
    plan.frozenAt = plan.createdAt;
    plan.sourceScanContexts = {OperationPlanScanContextSnapshot::of(scan())};

    // Its order is not set and keeps the default, while the leftover is given 1. The leftover's
    // parent link needs this item's id and path, so the bundle has to be filled in first.
    OperationPlanItem bundle;
    bundle.id = QStringLiteral("16777220|77|/Applications/Editor.app");
    bundle.category = OperationPlanItemCategory::applicationBundle();
    // Positional, in the order spelled out by name in cleanupItem(): path, scan root, type,
    // device, inode, allocated bytes, logical bytes, seconds, nanoseconds, bundle identifier. Here
    // 52428800 is the allocated and 160 the logical size.
    bundle.identity = {QStringLiteral("/Applications/Editor.app"),
                       QStringLiteral("/Applications"),
                       IdentitySnapshotItemType::applicationBundle,
                       16777220,
                       77,
                       52428800,
                       160,
                       1741338300,
                       0,
                       QStringLiteral("com.example.Editor")};
    bundle.evidence.category = CandidateCategory::applicationBundle();
    bundle.evidence.origin = {scan(), QStringLiteral("application./Applications"),
                              CandidateRuleCode::applicationDirectory, std::nullopt};
    bundle.evidence.sourcePath = bundle.identity.originalPath;
    bundle.evidence.associatedBundleIdentifier = QStringLiteral("com.example.Editor");
    bundle.estimatedBytes = 52428800;
    bundle.safetyBoundary = OperationPlanSafetyBoundary::applicationBundleMustSucceedFirst;

    OperationPlanItem leftover;
    // Unlike the bundle's id, this one starts with the bundle identifier; device 16777220, inode
    // 78 and the path again have to match the identity below.
    leftover.id = QStringLiteral("com.example.Editor|16777220|78|/Users/me/Library/Caches/com.example.Editor");
    leftover.category = OperationPlanItemCategory::residue(AppResidueKind::cache);
    leftover.order = 1;
    leftover.identity = {QStringLiteral("/Users/me/Library/Caches/com.example.Editor"),
                         QStringLiteral("/Users/me/Library/Caches"),
                         IdentitySnapshotItemType::residueDirectory,
                         16777220,
                         78,
                         1048576,
                         96,
                         1741338000,
                         5,
                         QStringLiteral("com.example.Editor")};
    leftover.evidence.category = CandidateCategory::residue(AppResidueKind::cache);
    leftover.evidence.origin = {scan(), QStringLiteral("residue.cache"), CandidateRuleCode::residueCache,
                                QStringLiteral("com.example.Editor")};
    leftover.evidence.sourcePath = leftover.identity.originalPath;
    leftover.evidence.associatedBundleIdentifier = QStringLiteral("com.example.Editor");
    leftover.estimatedBytes = 1048576;
    // Id and path are copied from the bundle item, so the leftover points at the first entry of
    // plan.items.
    leftover.parentApplication = OperationPlanParentApplication{bundle.id, QStringLiteral("Editor"),
                                                                bundle.identity.originalPath,
                                                                QStringLiteral("com.example.Editor")};
    leftover.safetyBoundary = OperationPlanSafetyBoundary::residueOnlyAfterApplicationSucceeds;

    plan.items = {bundle, leftover};
    // The bundle's 52428800 plus the leftover's 1048576, again written out by hand.
    plan.estimatedBytes = 53477376;
    plan.warnings = {OperationPlanWarning::trashOnly, OperationPlanWarning::applicationFailureBlocksAllResidues,
                     OperationPlanWarning::readOnlyAssociationsExcluded};
    return plan;
}

ExecutionResultSet cleanupResults()
{
    // A fresh plan equals the one a test builds itself, so the results fit that plan as well.
    const OperationPlan plan = cleanupPlan();
    ExecutionResultSet results;
    results.domain = OperationPlanDomain::cleanup;
    results.startedAt = utc(2026, 3, 1, 8, 0, 5, 10);
    // The fraction matters: the run ends at 07.875, while cleanupEntry() carries the bare second
    // 07, which lets a test tell which of the two a record took its date from.
    results.completedAt = utc(2026, 3, 1, 8, 0, 7, 875);
    results.items = {
        result(plan.items[0], ExecutionReceiptItemStatus::succeeded, ExecutionResultReasonCode::movedToTrash,
               QStringLiteral("已移到废纸篓。"), 4096),
        result(plan.items[1], ExecutionReceiptItemStatus::skipped, ExecutionResultReasonCode::metadataChanged,
               QStringLiteral("文件大小或修改时间已变化。"), 0),
    };
    return results;
}

ExecutionReceipt cleanupReceipt()
{
    return receiptOf(cleanupPlan(), cleanupResults(), "0E2D4C6B-8A9F-4B1C-9D2E-3F4A5B6C7D8E");
}

ExecutionResultSet uninstallResults()
{
    const OperationPlan plan = uninstallPlan();
    ExecutionResultSet results;
    results.domain = OperationPlanDomain::uninstall;
    results.startedAt = utc(2026, 3, 2, 10, 15, 3, 0);
    results.completedAt = utc(2026, 3, 2, 10, 15, 4, 999);
    // Agrees with the second item, which is aborted at the boundary after the bundle has already
    // been moved.
    results.wasUserAborted = true;
    results.items = {
        result(plan.items[0], ExecutionReceiptItemStatus::succeeded, ExecutionResultReasonCode::movedToTrash,
               QStringLiteral("已移到废纸篓。"), 52428800),
        result(plan.items[1], ExecutionReceiptItemStatus::aborted, ExecutionResultReasonCode::userCancelledAtBoundary,
               QStringLiteral("用户已停止后续处理。"), 0),
    };
    return results;
}

ExecutionReceipt uninstallReceipt()
{
    return receiptOf(uninstallPlan(), uninstallResults(), "C0FFEE00-1234-4567-89AB-CDEF01234567");
}

CleanupHistoryEntry cleanupEntry()
{
    // The date is the whole second of the run's end, and 4096 equals the bytes of the one item
    // that was moved.
    return {uuid("DDDDDDDD-0000-4000-8000-000000000001"), utc(2026, 3, 1, 8, 0, 7), 2, 1, 0, 4096, false};
}

UninstallHistoryEntry uninstallEntry()
{
    // As with the cleanup entry, the date drops the fraction: 04 here against 04.999 in
    // uninstallResults().
    return {uuid("EEEEEEEE-0000-4000-8000-000000000002"),
            QStringLiteral("Editor"),
            QStringLiteral("com.example.Editor"),
            utc(2026, 3, 2, 10, 15, 4),
            true,
            0,
            52428800,
            0,
            true};
}

OperationHistoryRecord record(const char *id, const QString &domain, const QDateTime &completedAt,
                              const char *planID, const char *receiptID)
{
    OperationHistoryRecord record;
    record.id = uuid(id);
    // A null pointer means no id: the field keeps its default, and uuid() is not called with null.
    if (planID)
        record.planID = uuid(planID);
    if (receiptID)
        record.receiptID = uuid(receiptID);
    record.domain = domain;
    record.completedAt = completedAt;
    // The domain stands in as title; the two complete builders below replace it with their own.
    record.summary.title = domain;
    record.detailAvailability = OperationHistoryDetailAvailability::legacySummaryOnly;
    return record;
}

OperationHistoryRecord completeRecord(const char *id, const QDateTime &completedAt, const QString &title)
{
    // No plan or receipt id is passed, so planID and receiptID keep their defaults even though
    // both snapshots are attached below.
    OperationHistoryRecord complete = record(id, QStringLiteral("cleanup"), completedAt);
    complete.summary.title = title;
    // Written by hand to fit cleanupReceipt(): one succeeded in the first place, one skipped in
    // the third. The 4096 bytes below are those of the succeeded item.
    complete.summary.statusCounts = {1, 0, 1, 0, 0};
    complete.summary.actualSucceededBytes = 4096;
    complete.detailAvailability = OperationHistoryDetailAvailability::complete;
    complete.plan = OperationHistoryPlanSnapshot::of(cleanupPlan());
    complete.receipt = OperationHistoryReceiptSnapshot::of(cleanupReceipt());
    return complete;
}

OperationHistoryRecord completeUninstallRecord(const char *id, const QDateTime &completedAt, const QString &title)
{
    OperationHistoryRecord complete = record(id, QStringLiteral("uninstall"), completedAt);
    complete.summary.title = title;
    // Counted from the receipt, so it follows changes in uninstallResults(); the byte total on the
    // next line is a literal and does not. It covers the bundle alone, as the aborted leftover
    // moved 0 bytes.
    complete.summary.statusCounts = OperationHistoryStatusCounts::of(uninstallReceipt());
    complete.summary.actualSucceededBytes = 52428800;
    complete.detailAvailability = OperationHistoryDetailAvailability::complete;
    complete.plan = OperationHistoryPlanSnapshot::of(uninstallPlan());
    complete.receipt = OperationHistoryReceiptSnapshot::of(uninstallReceipt());
    return complete;
}

} // namespace HistoryFixtures
