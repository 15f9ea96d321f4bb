/*
 * Holds the plan's value types to their exact outward behaviour: the words the enums are stored
 * as, the error messages, what equality takes into account, and the counts a coverage record
 * derives from a scan's coverage. Expected words and messages are written out literally, so
 * renaming a case or rewording a message fails here. The tests share no state; each builds its own
 * values, with two small helpers for listing an enum's words and for making a plan.
 */
#include "OperationPlan.h"
#include "OperationPlanBuildError.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Lists the stored words in the order allCases gives them. The lists are compared whole, so an
// added, removed or reordered case fails the test as surely as a renamed one.
template <typename E> QStringList wordsOf()
{
    QStringList words;
    for (E value : allCases<E>())
        words.append(storedForm(value));
    return words;
}

// The item's id repeats its location, device 1, inode 2 and path, in step with the identity
// fields. The plan id is random, so two calls give unequal plans; a test of equality has to copy
// one plan instead of calling this twice.
OperationPlan planWithOneItem()
{
    OperationPlanItem item;
    item.id = QStringLiteral("user-caches|1|2|/h/Library/Caches/a");
    item.category = OperationPlanItemCategory::cleanup(QStringLiteral("user-caches"));
    item.identity.originalPath = QStringLiteral("/h/Library/Caches/a");
    item.identity.scanRootPath = QStringLiteral("/h/Library/Caches");
    item.identity.deviceID = 1;
    item.identity.inode = 2;
    item.identity.modifiedNanoseconds = 5;
    OperationPlan plan;
    plan.id = QUuid::createUuid();
    plan.frozenAt = plan.createdAt = QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC);
    plan.items = {item};
    plan.warnings = {OperationPlanWarning::trashOnly,
                     OperationPlanWarning::executionIdentityRevalidationRequired};
    return plan;
}

} // namespace

TEST(OperationPlanModel, StoredFormsAreTheCaseNames)
{
    EXPECT_EQ(wordsOf<OperationPlanDomain>(), (QStringList{u"cleanup"_qs, u"uninstall"_qs}));
    EXPECT_EQ(wordsOf<OperationPlanState>(), QStringList{u"frozen"_qs});
    EXPECT_EQ(wordsOf<OperationPlanItemState>(), QStringList{u"planned"_qs});
    EXPECT_EQ(wordsOf<IdentitySnapshotItemType>(),
              (QStringList{u"cleanupRegularFile"_qs, u"applicationBundle"_qs, u"residueFile"_qs,
                           u"residueDirectory"_qs}));
    EXPECT_EQ(wordsOf<OperationPlanIdentityField>(),
              (QStringList{u"itemID"_qs, u"originalPath"_qs, u"scanRootPath"_qs, u"deviceID"_qs, u"inode"_qs,
                           u"modifiedNanoseconds"_qs}));
    EXPECT_EQ(wordsOf<OperationPlanSafetyBoundary>(),
              (QStringList{u"cleanupRegularFileOnly"_qs, u"applicationBundleMustSucceedFirst"_qs,
                           u"residueOnlyAfterApplicationSucceeds"_qs}));
    EXPECT_EQ(wordsOf<OperationPlanWarning>(),
              (QStringList{u"trashOnly"_qs, u"executionIdentityRevalidationRequired"_qs,
                           u"applicationFailureBlocksAllResidues"_qs, u"readOnlyAssociationsExcluded"_qs}));

    // Reading back is exact: a different capital, a trailing space or an empty string yields no
    // value, and neither does a word that differs from a case only by such a space.
    EXPECT_EQ(fromStoredForm<OperationPlanState>(u"frozen"), OperationPlanState::frozen);
    for (const char16_t *bad : {u"Frozen", u"", u"planned ", u"frozen "})
        EXPECT_FALSE(fromStoredForm<OperationPlanState>(QString::fromUtf16(bad)));
    EXPECT_FALSE(fromStoredForm<OperationPlanItemState>(u"planned "));
    EXPECT_EQ(fromStoredForm<OperationPlanWarning>(u"readOnlyAssociationsExcluded"),
              OperationPlanWarning::readOnlyAssociationsExcluded);
}

TEST(OperationPlanModel, BuildErrorDescriptionsInsertTheirPayload)
{
    // Payloads that look like markers must come out untouched. If the id "%2" were inserted first
    // and the field name by a second arg call, that call would replace the id too and the message
    // would name "inode" twice. The capacity rows show that numbers are printed without digit
    // grouping, with their sign, and down to the smallest 64-bit value, -9223372036854775808.
    const struct
    {
        OperationPlanBuildError error;
        QString description;
    } table[]{
        {OperationPlanBuildError::emptyPlan(OperationPlanDomain::cleanup), u"无法冻结空的清理计划。"_qs},
        {OperationPlanBuildError::emptyPlan(OperationPlanDomain::uninstall), u"无法冻结空的卸载计划。"_qs},
        {OperationPlanBuildError::duplicateItemID(u"a|1"_qs), u"计划项目 ID 重复：a|1"_qs},
        {OperationPlanBuildError::duplicatePath(u"/x/%1"_qs), u"计划路径重复：/x/%1"_qs},
        {OperationPlanBuildError::incompleteIdentity(u"i"_qs,
                                                     OperationPlanIdentityField::modifiedNanoseconds),
         u"计划项目 i 的身份字段不完整：modifiedNanoseconds"_qs},
        {OperationPlanBuildError::incompleteIdentity(u"%2"_qs, OperationPlanIdentityField::inode),
         u"计划项目 %2 的身份字段不完整：inode"_qs},
        {OperationPlanBuildError::invalidCapacity(u"i"_qs, -1, 0),
         u"计划项目 i 的容量非法（allocated=-1，logical=0）。"_qs},
        {OperationPlanBuildError::invalidCapacity(u"i"_qs, 1234567, std::numeric_limits<qint64>::min()),
         u"计划项目 i 的容量非法（allocated=1234567，logical=-9223372036854775808）。"_qs},
        {OperationPlanBuildError::invalidBundleIdentifier(u"app"_qs),
         u"卸载计划项目 app 的 Bundle Identifier 无效。"_qs},
        {OperationPlanBuildError::bundleIdentifierMismatch(u"r"_qs),
         u"卸载计划项目 r 与父应用 Bundle Identifier 不一致。"_qs},
        {OperationPlanBuildError::evidenceMismatch(u"r"_qs), u"计划项目 r 的证据与身份快照不一致。"_qs},
        {OperationPlanBuildError::missingApplication(), u"卸载计划缺少应用本体。"_qs},
        {OperationPlanBuildError::capacityOverflow(), u"计划预计容量合计溢出。"_qs},
    };
    // EXPECT and not ASSERT, so one wrong message does not hide the rows after it.
    for (const auto &row : table)
        EXPECT_EQ(row.error.description(), row.description);

    // Equality needs both the kind of error and its payload to match: the pairs below differ first
    // in payload alone, then in kind alone, then in the domain of an empty plan.
    EXPECT_EQ(OperationPlanBuildError::evidenceMismatch(u"a"_qs),
              OperationPlanBuildError::evidenceMismatch(u"a"_qs));
    EXPECT_NE(OperationPlanBuildError::evidenceMismatch(u"a"_qs),
              OperationPlanBuildError::evidenceMismatch(u"b"_qs));
    EXPECT_NE(OperationPlanBuildError::evidenceMismatch(u"a"_qs),
              OperationPlanBuildError::invalidBundleIdentifier(u"a"_qs));
    EXPECT_NE(OperationPlanBuildError::emptyPlan(OperationPlanDomain::cleanup),
              OperationPlanBuildError::emptyPlan(OperationPlanDomain::uninstall));
}

TEST(OperationPlanModel, PlansAndCategoriesCompareEveryField)
{
    const OperationPlan plan = planWithOneItem();
    OperationPlan copy = plan;
    EXPECT_EQ(copy, plan);
    // A single nanosecond, 5 to 6, deep inside the item must make the plans unequal. Writing
    // through the copy detaches its list, so the original still holds 5.
    copy.items[0].identity.modifiedNanoseconds = 6;
    EXPECT_NE(copy, plan);

    EXPECT_NE(OperationPlanItemCategory::cleanup(u"user-caches"_qs),
              OperationPlanItemCategory::cleanup(u"user-logs"_qs));
    EXPECT_EQ(OperationPlanItemCategory::applicationBundle(), OperationPlanItemCategory::applicationBundle());
    // The kind inside a residue category counts towards equality, as the location id does for
    // cleanup.
    EXPECT_NE(OperationPlanItemCategory::residue(AppResidueKind::cache),
              OperationPlanItemCategory::residue(AppResidueKind::logs));
    EXPECT_EQ(OperationPlanItemCategory::residue(AppResidueKind::container).residueKind(),
              AppResidueKind::container);
    EXPECT_EQ(OperationPlanItemCategory::cleanup(u"user-logs"_qs).locationID(), u"user-logs");
    // A category that is not a residue answers with no kind at all, not with a default one.
    EXPECT_FALSE(OperationPlanItemCategory::applicationBundle().residueKind());
}

TEST(OperationPlanModel, CoverageRecordsKeepCountsInsteadOfSamples)
{
    ScanCoverage coverage;
    coverage.context = ScanContext::begin(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    coverage.scope.id = QStringLiteral("user-logs");
    coverage.scope.scanner = ScannerKind::disk;
    coverage.scope.phase = ScanPhase::discover;
    coverage.scope.rootPath = QStringLiteral("/h/Library/Logs");
    coverage.scope.targetPath = QStringLiteral("/h/Library/Logs/x");
    coverage.status = CoverageStatus::partial;
    // Twenty blank samples stand beside a total of 57, so the record cannot take its total from
    // the length of the list unnoticed.
    coverage.issues = QList<ScanIssue>(20);
    coverage.issueCount = 57;
    coverage.accessIssueCount = 30;

    const OperationPlanCoverageRecord record = OperationPlanCoverageRecord::of(coverage);
    EXPECT_EQ(record.contextID, coverage.context.id);
    EXPECT_EQ(record.contextStartedAt, coverage.context.startedAt);
    // Spelled out as a literal, so a change of the rules version that a new context carries shows
    // up here.
    EXPECT_EQ(record.ruleVersion, u"fixed-rules-1");
    EXPECT_EQ(record.scopeID, u"user-logs");
    EXPECT_EQ(record.scanner, ScannerKind::disk);
    EXPECT_EQ(record.phase, ScanPhase::discover);
    EXPECT_EQ(record.rootPath, coverage.scope.rootPath);
    EXPECT_EQ(record.targetPath, coverage.scope.targetPath);
    EXPECT_EQ(record.status, CoverageStatus::partial);
    EXPECT_EQ(record.issueCount, 57);
    EXPECT_EQ(record.accessIssueCount, 30);
    EXPECT_EQ(record.retainedIssueSampleCount, 20);
    // Derived as the total less the retained samples, 57 - 20 = 37. The 30 access issues play no
    // part in it.
    EXPECT_EQ(record.omittedIssueCount, 37);

    // The snapshot is compared with the context it came from, since the test does not choose that
    // context's id.
    const OperationPlanScanContextSnapshot snapshot = OperationPlanScanContextSnapshot::of(coverage.context);
    EXPECT_EQ(snapshot.id, coverage.context.id);
    EXPECT_EQ(snapshot.startedAt, coverage.context.startedAt);
    EXPECT_EQ(snapshot.ruleVersion, coverage.context.ruleVersion);
}
