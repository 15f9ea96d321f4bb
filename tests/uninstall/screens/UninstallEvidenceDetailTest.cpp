/*
 * Checks the evidence detail that the uninstaller builds for an application, a leftover or a
 * background item. A detail pairs one source with at most one coverage record;
 * UninstallEvidenceDetail::of picks that record from a list, while tests that are not about
 * picking build the pair directly. From the pair come the category, the restriction, the recovery
 * text, the processing boundary and an identity that is unique across the three kinds. The last
 * test covers the uninstaller's own wording for enumerations.
 */
#include "UninstallEvidenceDetail.h"
#include "ChineseLocale.h"
#include "StoredDate.h"
#include "UninstallEvidenceFixtures.h"
#include "UninstallEvidenceTexts.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace UninstallEvidenceFixtures;

namespace {

// The three overloads wrap each kind of item in the common source type, so the tables below can
// mix them in one column.
UninstallEvidenceSource of(const InstalledApplication &value)
{
    return {value};
}
UninstallEvidenceSource of(const AppResidueCandidate &value)
{
    return {value};
}
UninstallEvidenceSource of(const AppAssociatedItem &value)
{
    return {value};
}

TEST(UninstallEvidenceDetailTest, OnlyTheRecordOfTheSameContextAndScopeIsTaken)
{
    ChineseLocale chinese;
    // This leftover was found in scope-caches of the fixed scan context, and a record must agree
    // with it on both to be taken.
    const AppResidueCandidate leftover = residue();
    // Two records that match equally well but differ in status, so the result shows which of them
    // was picked.
    ScanCoverage first = record(QStringLiteral("scope-caches"), CoverageStatus::partial);
    ScanCoverage second = record(QStringLiteral("scope-caches"), CoverageStatus::completed);
    struct Case
    {
        // Used only as a label when a check fails.
        const char *name;
        QList<ScanCoverage> records;
        std::optional<CoverageStatus> status;
    } cases[]{
        {"no records", {}, std::nullopt},
        {"right scope, other scan",
         {record(QStringLiteral("scope-caches"), CoverageStatus::completed, otherScanContext())},
         std::nullopt},
        {"right scan, other scope",
         {record(QStringLiteral("scope-logs"), CoverageStatus::completed)},
         std::nullopt},
        {"two matches: the first",
         {record(QStringLiteral("scope-logs"), CoverageStatus::skipped), first, second},
         CoverageStatus::partial},
    };
    for (const Case &test : cases) {
        const UninstallEvidenceDetail detail = UninstallEvidenceDetail::of(of(leftover), test.records);
        // Reduces the optional record to an optional status, so that a missing record and a wrong
        // one are covered by the same comparison.
        EXPECT_EQ(detail.coverage ? std::optional(detail.coverage->status) : std::nullopt, test.status)
            << test.name;
        // A record that matches in only one respect is treated like no record at all: the title
        // falls back to unknown instead of borrowing a status from another scan or scope.
        if (!test.status) {
            EXPECT_EQ(detail.coverageTitle(), u"覆盖状态未知") << test.name;
            EXPECT_EQ(detail.coverageExplanation(),
                      u"没有找到同一扫描上下文与精确范围的覆盖记录，建议重新扫描。")
                << test.name;
        }
    }
    // A partial scope speaks of gaps around the item. The text has to make clear that the item
    // itself was read.
    const UninstallEvidenceDetail partial = UninstallEvidenceDetail::of(of(leftover), {first});
    EXPECT_EQ(partial.coverageTitle(), u"部分完成");
    EXPECT_EQ(partial.coverageExplanation(), u"所属扫描范围存在覆盖缺口；这不表示当前项目本身未被读取。");
}

TEST(UninstallEvidenceDetailTest, EachSourceHasItsOwnCategoryRestrictionRecoveryAndBoundary)
{
    ChineseLocale chinese;
    // One row per situation, with the expected values beside the source. A null boundary means
    // that the row does not compare that text; an absent restriction is compared and means that
    // the item is not restricted. For applications, no identifier at all gives
    // missingBundleIdentifier, whereas one with a doubled dot gives invalidBundleIdentifier.
    struct Case
    {
        UninstallEvidenceSource source;
        const char16_t *name;
        const char16_t *subtitle;
        const char16_t *identifier;
        CandidateCategory category;
        std::optional<RestrictionReason> restriction;
        ImpactLevel impact;
        Recoverability recoverability;
        const char16_t *boundary;
    } cases[]{
        {of(application()), u"应用本体", u"应用本体 · 卸载候选", u"application.bundle",
         CandidateCategory::applicationBundle(), std::nullopt, ImpactLevel::caution,
         Recoverability::trashManual,
         u"只有在用户明确确认卸载后，应用本体才会进入卸载计划；执行前仍会复验应用身份和路径，且只会移动到废纸"
         u"篓。"
         u"应用本体处理失败时，全部残留保持不动。查看证据本身不会选择、忽略、卸载或移动任何项目。"},
        {of(application(std::nullopt)), u"应用本体", u"应用本体 · 卸载候选", u"application.bundle",
         CandidateCategory::applicationBundle(), RestrictionReason::missingBundleIdentifier,
         ImpactLevel::caution, Recoverability::trashManual, nullptr},
        {of(application(QStringLiteral("com..broken"))), u"应用本体", u"应用本体 · 卸载候选",
         u"application.bundle", CandidateCategory::applicationBundle(),
         RestrictionReason::invalidBundleIdentifier, ImpactLevel::caution, Recoverability::trashManual,
         nullptr},
        {of(application(QString())), u"应用本体", u"应用本体 · 卸载候选", u"application.bundle",
         CandidateCategory::applicationBundle(), RestrictionReason::invalidBundleIdentifier,
         ImpactLevel::caution, Recoverability::trashManual, nullptr},
        {of(residue(AppResidueKind::httpStorage)), u"网络存储", u"网络存储 · 残留候选",
         u"residue.httpStorage", CandidateCategory::residue(AppResidueKind::httpStorage), std::nullopt,
         ImpactLevel::caution, Recoverability::trashManual,
         u"本项只有在用户单独勾选、确认卸载且执行前身份复验通过后，才会随应用本体移到废纸篓。"},
        {of(residue(AppResidueKind::applicationScripts)), u"应用脚本", u"应用脚本 · 残留候选",
         u"residue.applicationScripts", CandidateCategory::residue(AppResidueKind::applicationScripts),
         std::nullopt, ImpactLevel::caution, Recoverability::trashManual, nullptr},
        {of(association(true, AppAssociationKind::embeddedLoginItem)), u"内嵌登录项",
         u"内嵌登录项 · 只读关联", u"association.embeddedLoginItem",
         CandidateCategory::association(AppAssociationKind::embeddedLoginItem),
         RestrictionReason::movesWithApplication, ImpactLevel::readOnly,
         Recoverability::withApplicationBundle, u"位于 APP 包内部，会随 APP 本体移动，但不是独立执行项。"},
        {of(association(false, AppAssociationKind::privilegedHelper)), u"特权辅助工具",
         u"特权辅助工具 · 只读关联", u"association.privilegedHelper",
         CandidateCategory::association(AppAssociationKind::privilegedHelper),
         RestrictionReason::readOnlyExternal, ImpactLevel::readOnly, Recoverability::notApplicable,
         u"仅供核对，不进入卸载执行清单，不会自动删除。"},
    };
    for (const Case &test : cases) {
        // Built without a coverage record, because nothing in this table depends on one.
        const UninstallEvidenceDetail detail{test.source, std::nullopt};
        const CandidateEvidence evidence = detail.evidence();
        const std::string label = detail.id().toStdString();
        EXPECT_EQ(detail.categoryName(), QString::fromUtf16(test.name)) << label;
        EXPECT_EQ(detail.presentationSubtitle(), QString::fromUtf16(test.subtitle)) << label;
        EXPECT_EQ(detail.categoryIdentifier(), QString::fromUtf16(test.identifier)) << label;
        EXPECT_EQ(evidence.category, test.category) << label;
        // The origin has to come through from the source unchanged, since it carries the context
        // and scope by which a coverage record is found.
        EXPECT_EQ(evidence.origin, test.source.evidenceOrigin()) << label;
        EXPECT_EQ(evidence.restrictionReason, test.restriction) << label;
        EXPECT_EQ(detail.impactLevel(), test.impact) << label;
        EXPECT_EQ(detail.recoverability(), test.recoverability) << label;
        // Guards QString::fromUtf16 as well as the comparison: rows without a text would otherwise
        // be compared with an empty string and fail.
        if (test.boundary) {
            EXPECT_EQ(detail.processingBoundary(), QString::fromUtf16(test.boundary)) << label;
        }
    }
}

TEST(UninstallEvidenceDetailTest, IdentitiesKeepKindsApartAndTimesKeepNanoseconds)
{
    InstalledApplication app = application();
    AppResidueCandidate leftover = residue();
    // Both items get the same id on purpose, so only the prefix for the kind can keep their
    // identities apart.
    app.id = leftover.id = QStringLiteral("same");
    const UninstallEvidenceDetail appDetail{of(app), std::nullopt};
    const UninstallEvidenceDetail residueDetail{of(leftover), std::nullopt};
    EXPECT_EQ(appDetail.id(), u"application|same");
    EXPECT_EQ(residueDetail.id(), u"residue|same");
    // The item's own id is "outside|1", and its separator is kept as it is, which is why the
    // identity has three parts.
    const UninstallEvidenceDetail outside{of(association(false)), std::nullopt};
    EXPECT_EQ(outside.id(), u"association|outside|1");

    // 1,700,000,000 s and 500,000,000 ns: half a second after the whole second.
    EXPECT_EQ(appDetail.evidence().lastModifiedAt, StoredDate::fromUnixSeconds(1'700'000'000.5));
    // The same moment in milliseconds: 1,700,000,000 × 1,000 + 500. Dropping the nanosecond field
    // would end in 000 instead.
    EXPECT_EQ(appDetail.evidence().lastModifiedAt->toMSecsSinceEpoch(), 1'700'000'000'500);
    // A background item keeps its observed time, or none.
    const UninstallEvidenceDetail inside{of(association(true)), std::nullopt};
    // The fixture sets no observed time, and the evidence must then stay without one instead of
    // falling back to some default date.
    EXPECT_EQ(inside.evidence().lastModifiedAt, std::nullopt);
}

TEST(UninstallEvidenceDetailTest, TheUninstallerWordsTheSharedEnumerationsItsOwnWay)
{
    ChineseLocale chinese;
    using namespace UninstallEvidenceTexts;
    // A sample from each enumeration, enough to notice when a text is taken from another part of
    // the program that words the same case differently.
    EXPECT_EQ(impactLevelTitle(ImpactLevel::review), u"需要核对");
    EXPECT_EQ(impactLevelTitle(ImpactLevel::readOnly), u"只读信息");
    EXPECT_EQ(recoverabilityText(Recoverability::trashManual),
              u"若本项被移入废纸篓，可在文件管理器中手动放回。");
    EXPECT_EQ(restrictionText(RestrictionReason::invalidBundleIdentifier), u"Bundle Identifier 非法");
    EXPECT_EQ(restrictionText(RestrictionReason::notSelected), u"本轮未选择");
    EXPECT_EQ(scanIssueKindTitle(ScanIssueKind::parseFailure), u"解析或核验失败");
    EXPECT_EQ(scanIssueKindTitle(ScanIssueKind::notFound), u"路径不存在");
    EXPECT_EQ(coverageStatusTitle(CoverageStatus::cancelled), u"已取消");
    EXPECT_EQ(coverageStatusExplanation(CoverageStatus::skipped),
              u"所属扫描范围因记录的安全或策略限制被跳过。");
    EXPECT_EQ(scannerKindTitle(ScannerKind::association), u"关联扫描");
    EXPECT_EQ(scanPhaseTitle(ScanPhase::inspect), u"核对");
    // Every case has a text of its own within each enumeration.
    auto distinct = [](auto name, auto cases) {
        QSet<QString> texts;
        for (auto value : cases)
            texts.insert(name(value));
        return texts.size() == cases.size();
    };
    // Two cases with the same text could not be told apart on the screen, and a copied line in one
    // of these functions would cause just that.
    EXPECT_TRUE(distinct(&restrictionText, allCases<RestrictionReason>()));
    EXPECT_TRUE(distinct(&scanIssueKindTitle, allCases<ScanIssueKind>()));
    EXPECT_TRUE(distinct(&coverageStatusTitle, allCases<CoverageStatus>()));
    EXPECT_TRUE(distinct(&coverageStatusExplanation, allCases<CoverageStatus>()));
}

} // namespace
