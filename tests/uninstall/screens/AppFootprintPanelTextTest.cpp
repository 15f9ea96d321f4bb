/*
 * Checks the wording and numbers that the panel's text functions derive from a report, without
 * opening a window. The tests of the panel text mostly start from completeReport, change the
 * fields they are about, and read either the whole text from AppFootprintPanelText::of or the
 * result of one helper function. Expected strings are written out in full, so a change in wording,
 * order, punctuation or number format fails here. The display names are tested first because the
 * longer sentences and lines contain them.
 */
#include "AppFootprintPanelText.h"
#include "AppFootprintDisplayText.h"
#include "AppFootprintPanelTexts.h"
#include "ChineseLocale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using FootprintCompleteness = AppFootprintCompleteness;
using CannotJudge = AppFootprintCannotJudgeReason;
using IdentityDetail = AppFootprintIdentityChangeDetail;
using FootprintGapKind = AppFootprintCoverageGap::Kind;

// Only the path and the kind vary, and these are the two parts that a gap line shows.
AppFootprintCoverageGap footprintGap(const char16_t *root, FootprintGapKind kind)
{
    return {u"scope"_qs, QString::fromUtf16(root), kind, 1, {}};
}

// The flag decides which half of the read-only summary counts the item: outside the bundle, or
// inside it and moved along with it.
AppFootprintAssociationEntry footprintAssociation(bool inside)
{
    return {u"a"_qs, AppAssociationKind::userLaunchAgent, u"/x"_qs, inside};
}

// A complete footprint of 1.5 GB in the bundle and 0.5 GB in two leftovers.
AppFootprintReport completeReport()
{
    // Associations, gaps, exclusions and the ignored count are left alone, so a test sets just the
    // ones it is about.
    AppFootprintReport report;
    report.completeness = FootprintCompleteness::complete();
    report.applicationBytes = 1'500'000'000;
    report.residueBytes = 500'000'000;
    report.residueEntries = {{u"r1"_qs, AppResidueKind::cache, u"/c"_qs, 400'000'000},
                             {u"r2"_qs, AppResidueKind::logs, u"/l"_qs, 100'000'000}};
    return report;
}

} // namespace

// No ChineseLocale is set up here, unlike in the other tests of this file, so these names have to
// come out in Chinese without it.
TEST(AppFootprintDisplayText, TiersCausesGapKindsAndIdentityChangesHaveTheirNames)
{
    EXPECT_EQ(AppFootprintDisplayText::rowTitle(AppFootprintTier::applicationBundle), u"应用本体");
    EXPECT_EQ(AppFootprintDisplayText::rowTitle(AppFootprintTier::userResidue), u"可归属用户级残留");
    EXPECT_EQ(AppFootprintDisplayText::rowTitle(AppFootprintTier::readOnlyAssociation), u"只读关联项目");
    // The row title is shorter than the stored name.
    EXPECT_EQ(AppFootprintDisplayText::rowTitle(AppFootprintTier::unattributableScope),
              u"未能读取或无法安全归属");
    // Pinned beside the title so that rewording the row on screen does not alter the stored name
    // by accident.
    EXPECT_EQ(storedForm(AppFootprintTier::unattributableScope), u"未能读取或无法安全归属的范围");

    using Cause = AppFootprintDedupExclusion::Cause;
    EXPECT_EQ(AppFootprintDisplayText::dedupText(Cause::duplicatePath), u"重复路径");
    EXPECT_EQ(AppFootprintDisplayText::dedupText(Cause::duplicateFileIdentity), u"同一文件身份");
    EXPECT_EQ(AppFootprintDisplayText::dedupText(Cause::nestedPath), u"父子路径");

    // These words end up in the parentheses after a path in the gap lines, as in
    // /home/u/Library/Containers（不可读）.
    const std::pair<FootprintGapKind, const char16_t *> kinds[]{
        {FootprintGapKind::inaccessibleScope, u"不可读"},
        {FootprintGapKind::partialScope, u"部分核对"},
        {FootprintGapKind::skippedScope, u"被跳过"},
        {FootprintGapKind::cancelledScope, u"已取消"},
        {FootprintGapKind::completenessIssue, u"存在影响完整性的问题"},
        {FootprintGapKind::policySkip, u"策略跳过"},
    };
    for (const auto &[kind, text] : kinds)
        EXPECT_EQ(AppFootprintDisplayText::gapKindText(kind), QString::fromUtf16(text))
            << storedForm(kind).toStdString();

    // These phrases are placed in the parentheses of the conclusion about a changed application
    // identity, so each must read well inside that sentence.
    const std::pair<IdentityDetail, const char16_t *> details[]{
        {IdentityDetail::pathMissing, u"应用路径已不存在"},
        {IdentityDetail::notADirectory, u"应用路径已不是应用目录"},
        {IdentityDetail::deviceIDDiffer, u"设备号与选择时不一致"},
        {IdentityDetail::inodeDiffer, u"inode 与选择时不一致"},
        {IdentityDetail::logicalBytesDiffer, u"逻辑大小与选择时不一致"},
        {IdentityDetail::modifiedSecondsDiffer, u"修改时间与选择时不一致"},
        // A change of nanoseconds reads as the change of seconds does.
        {IdentityDetail::modifiedNanosecondsDiffer, u"修改时间与选择时不一致"},
        {IdentityDetail::bundleIdentifierRereadMismatch, u"Bundle Identifier 复读不一致"},
    };
    for (const auto &[detail, text] : details)
        EXPECT_EQ(AppFootprintDisplayText::identityChangeText(detail), QString::fromUtf16(text))
            << storedForm(detail).toStdString();
}

// For each completeness the badge, its tone, the conclusion and the presence of tier rows must
// agree. The four cannotJudge reasons share one badge and differ only in their conclusion.
TEST(AppFootprintPanelText, BadgeAndConclusionFollowTheCompleteness)
{
    ChineseLocale locale;
    struct Row
    {
        const char *name;
        FootprintCompleteness completeness;
        const char16_t *badge;
        ThemeTone tone;
        const char16_t *conclusion;
        bool showsTiers;
    };
    // In the partial case the conclusion's count of 2 comes from the two gaps inside the
    // completeness, because the report's own coverageGaps stays empty here. In the damaged case
    // the reason contains a literal %1 that must survive: a sentence built with chained arg()
    // calls would fill it with a later argument.
    const Row rows[]{
        {"partial",
         FootprintCompleteness::partial({footprintGap(u"/a", FootprintGapKind::partialScope),
                                         footprintGap(u"/b", FootprintGapKind::skippedScope)}),
         u"部分检查", ThemeTone::warning, u"部分检查：2 个范围未能完整核对，容量为其可靠部分。", true},
        {"missing identifier", FootprintCompleteness::cannotJudge(CannotJudge::missingBundleIdentifier()),
         u"无法安全判断", ThemeTone::danger,
         u"应用没有可安全使用的 Bundle Identifier，无法安全判断。请重新扫描应用后再查看占用全景。", false},
        {"invalid identifier", FootprintCompleteness::cannotJudge(CannotJudge::invalidBundleIdentifier()),
         u"无法安全判断", ThemeTone::danger,
         u"应用的 Bundle Identifier 不符合安全规则，无法安全判断。请重新扫描应用后再查看占用全景。", false},
        {"identity changed in nanoseconds",
         FootprintCompleteness::cannotJudge(
             CannotJudge::applicationIdentityChanged(IdentityDetail::modifiedNanosecondsDiffer)),
         u"无法安全判断", ThemeTone::danger,
         u"应用身份已变化（修改时间与选择时不一致），无法安全判断。请重新扫描应用后再查看占用全景。", false},
        {"damaged scan result",
         FootprintCompleteness::cannotJudge(CannotJudge::scanResultDamaged(u"读取中断（%1）"_qs)),
         u"无法安全判断", ThemeTone::danger, u"扫描结果损坏：读取中断（%1）请重新扫描应用后再查看占用全景。",
         false},
        {"association analysis off",
         FootprintCompleteness::notChecked(AppFootprintNotCheckedReason::associationAnalysisDisabled),
         u"未检查", ThemeTone::secondary, u"关联分析已关闭，关联范围未检查。", true},
        {"awaiting reports", FootprintCompleteness::notChecked(AppFootprintNotCheckedReason::awaitingReports),
         u"未检查", ThemeTone::secondary, u"正在检查，占用全景尚未完成。", true},
        {"complete", FootprintCompleteness::complete(), u"完整检查", ThemeTone::healthy,
         u"已完整核对本版本声明的扫描范围。", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        AppFootprintReport report = completeReport();
        report.completeness = row.completeness;
        const AppFootprintPanelText text = AppFootprintPanelText::of(report);
        EXPECT_TRUE(text.hasReport);
        EXPECT_EQ(text.badge.text, QString::fromUtf16(row.badge));
        EXPECT_EQ(text.badge.tone, row.tone);
        EXPECT_EQ(text.conclusion, QString::fromUtf16(row.conclusion));
        EXPECT_EQ(text.showsTiers, row.showsTiers);
        // A footprint that cannot be judged shows neither tier rows nor a total.
        EXPECT_EQ(text.tierRows.size(), row.showsTiers ? 4 : 0);
        // completeReport has both sizes, 1.5 GB and 0.5 GB, so an empty total here can only follow
        // from the completeness.
        EXPECT_EQ(text.total.visibleText.isEmpty(), !row.showsTiers);
    }

    // Having no report differs from a report that awaits its parts. The first has the badge 正在汇总
    // and no rows, while the second has 未检查 and all four rows.
    const AppFootprintPanelText waiting = AppFootprintPanelText::of(std::nullopt);
    EXPECT_FALSE(waiting.hasReport);
    EXPECT_EQ(waiting.badge.text, u"正在汇总");
    EXPECT_EQ(waiting.badge.tone, ThemeTone::secondary);
    EXPECT_TRUE(waiting.tierRows.isEmpty());
    // An invalid QVariant is what the panel gets while QML has no report, and it must yield an
    // empty list of rows.
    EXPECT_TRUE(AppFootprintPanelTexts::panel(QVariant()).value(u"tierRows"_qs).toList().isEmpty());
}

// Covers the four rows in their fixed order together with the total and the gap lines, for a
// report in which each row has something to say.
TEST(AppFootprintPanelText, TierRowsShowValuesCountsAndAccessibilityValues)
{
    ChineseLocale locale;
    AppFootprintReport report = completeReport();
    // One item outside the bundle and two inside it, which gives the counts 1 and 2 in the third
    // row.
    report.associationEntries = {footprintAssociation(false), footprintAssociation(true),
                                 footprintAssociation(true)};
    // One gap and, below, two ignored leftovers fill both halves of the last row, which are joined
    // by a Chinese semicolon.
    report.coverageGaps = {footprintGap(u"/home/u/Library/Containers", FootprintGapKind::inaccessibleScope)};
    report.ignoredResidueCount = 2;
    const AppFootprintPanelText text = AppFootprintPanelText::of(report);
    // Fatal, because the loop below indexes all four rows.
    ASSERT_EQ(text.tierRows.size(), 4);
    struct Row
    {
        const char16_t *title;
        const char *symbol;
        // An absent value is distinct from an empty string. Where a row has both value and count,
        // the accessibility text joins them with a Chinese comma, as in 0.5 GB，2 项. With only one
        // of them, that one stands alone.
        std::optional<QString> value;
        std::optional<QString> countText;
        const char16_t *accessibilityValue;
    };
    const Row rows[]{
        {u"应用本体", "shippingbox", u"1.5 GB"_qs, std::nullopt, u"1.5 GB"},
        {u"可归属用户级残留", "folder.badge.gearshape", u"0.5 GB"_qs, u"2 项"_qs, u"0.5 GB，2 项"},
        {u"只读关联项目", "eye", std::nullopt,
         u"1 项外部项目（只读，不进入卸载清单）；2 项位于应用包内，随本体移动"_qs,
         u"1 项外部项目（只读，不进入卸载清单）；2 项位于应用包内，随本体移动"},
        {u"未能读取或无法安全归属", "questionmark.square.dashed", std::nullopt,
         u"1 个范围未能完整核对；2 项残留被忽略规则排除"_qs, u"1 个范围未能完整核对；2 项残留被忽略规则排除"},
    };
    // The position is part of the contract: other tests here read the leftovers at index 1 and the
    // unattributable scopes at index 3.
    for (qsizetype k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(text.tierRows.at(k).title, QString::fromUtf16(rows[k].title));
        EXPECT_EQ(text.tierRows.at(k).symbol, QLatin1String(rows[k].symbol));
        EXPECT_EQ(text.tierRows.at(k).value, rows[k].value);
        EXPECT_EQ(text.tierRows.at(k).countText, rows[k].countText);
        EXPECT_EQ(text.tierRows.at(k).accessibilityValue, QString::fromUtf16(rows[k].accessibilityValue));
    }
    // 1,500,000,000 + 500,000,000 bytes; a whole number of gigabytes is written without decimals.
    EXPECT_EQ(text.total.visibleText, u"2 GB");
    EXPECT_EQ(text.total.accessibilityValue, u"2 GB");
    EXPECT_EQ(text.gapLines, QStringList{u"/home/u/Library/Containers（不可读）"_qs});
}

TEST(AppFootprintPanelText, SummariesOfBackgroundItemsAndUnattributableScopes)
{
    ChineseLocale locale;
    AppFootprintReport report = completeReport();
    // Every background item inside the bundle: the outside part still comes first, with 0.
    report.associationEntries = {footprintAssociation(true), footprintAssociation(true)};
    EXPECT_EQ(AppFootprintPanelText::readOnlyAssociationSummary(report),
              u"0 项外部项目（只读，不进入卸载清单）；2 项位于应用包内，随本体移动");
    // With no items at all the outside part remains with its 0, and the part about the bundle is
    // left out together with its semicolon.
    report.associationEntries = {};
    EXPECT_EQ(AppFootprintPanelText::readOnlyAssociationSummary(report),
              u"0 项外部项目（只读，不进入卸载清单）");
    // The list holds an item, yet the summary must not count it: with the analysis switched off, a
    // number would pass for a finding.
    report.associationEntries = {footprintAssociation(false)};
    report.completeness =
        FootprintCompleteness::notChecked(AppFootprintNotCheckedReason::associationAnalysisDisabled);
    EXPECT_EQ(AppFootprintPanelText::readOnlyAssociationSummary(report), u"关联分析已关闭，未检查");

    // With neither gaps nor ignored leftovers, the row says so in words instead of staying empty.
    report.coverageGaps = {};
    report.ignoredResidueCount = 0;
    EXPECT_EQ(AppFootprintPanelText::unattributableSummary(report), u"本轮未发现");
    // The same summary must arrive in the fourth row of the full text, so the helper and the panel
    // cannot drift apart.
    const AppFootprintPanelText text = AppFootprintPanelText::of(report);
    EXPECT_EQ(text.tierRows.at(3).accessibilityValue, u"本轮未发现");
    // With no gaps the ignored leftovers stand alone, without a leading semicolon, and 1234 is
    // grouped as 1,234.
    report.ignoredResidueCount = 1234;
    EXPECT_EQ(AppFootprintPanelText::unattributableSummary(report), u"1,234 项残留被忽略规则排除");

    // Without bytes the bundle's row is silent; the background rows never show a size.
    EXPECT_EQ(AppFootprintPanelText::tierAccessibilityValue(AppFootprintTier::applicationBundle, std::nullopt,
                                                            std::nullopt),
              QString());
    // A count without bytes is read out alone, with no comma in front of it.
    EXPECT_EQ(AppFootprintPanelText::tierAccessibilityValue(AppFootprintTier::userResidue, std::nullopt,
                                                            u"0 项"_qs),
              u"0 项");
    // With neither size nor count this tier says 未显示容量, whereas the bundle's tier gives an empty
    // string.
    EXPECT_EQ(AppFootprintPanelText::tierAccessibilityValue(AppFootprintTier::unattributableScope,
                                                            std::nullopt, std::nullopt),
              u"未显示容量");
}

// There are three outcomes. A usable sum is shown and read out. Without one, the visible text
// stays empty and only the accessibility value reports the failed check. With the flag set as
// well, the failure is also visible and marked as a warning.
TEST(AppFootprintPanelText, TotalIsShownOnlyWhenItCanBeTrusted)
{
    ChineseLocale locale;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    struct Row
    {
        const char *name;
        // Absent means not known and prevents a sum. A known 0 is an ordinary size, so
        // 1,000,000,000 + 0 still gives 1 GB.
        std::optional<qint64> applicationBytes;
        std::optional<qint64> residueBytes;
        bool overflowDetected;
        const char16_t *visible;
        bool warning;
        const char16_t *accessibility;
    };
    // The largest 64-bit value plus 1 does not fit, so there is no sum to show. -5 + 1 = -4 does
    // fit but is refused for being negative. These two rows differ in the flag too, which is why
    // only the second one shows its failure.
    const Row rows[]{
        {"both sizes", 1'000'000'000, 250'000'000, false, u"1.25 GB", false, u"1.25 GB"},
        // A computable sum wins over a set flag.
        {"computable with the flag set", 1'000'000'000, 0, true, u"1 GB", false, u"1 GB"},
        {"awaiting the leftovers", 1'000'000'000, std::nullopt, false, u"", false, u"合计校验失败"},
        {"failed check, leftovers absent", 1'000'000'000, std::nullopt, true, u"合计校验失败", true,
         u"合计校验失败"},
        {"sum past the 64-bit range", max, 1, false, u"", false, u"合计校验失败"},
        {"negative sum", -5, 1, true, u"合计校验失败", true, u"合计校验失败"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        AppFootprintReport report = completeReport();
        // A report in this state still shows its total on the panel, so the cases stay within what
        // can appear there.
        report.completeness =
            FootprintCompleteness::notChecked(AppFootprintNotCheckedReason::awaitingReports);
        report.applicationBytes = row.applicationBytes;
        report.residueBytes = row.residueBytes;
        report.sumOverflowDetected = row.overflowDetected;
        const AppFootprintTotal total = AppFootprintPanelText::totalOf(report);
        EXPECT_EQ(total.visibleText, QString::fromUtf16(row.visible));
        EXPECT_EQ(total.visibleIsWarning, row.warning);
        EXPECT_EQ(total.accessibilityValue, QString::fromUtf16(row.accessibility));
    }
    // The leftovers' row has no value while their size is absent.
    AppFootprintReport awaiting = completeReport();
    // The two entries of 400,000,000 and 100,000,000 bytes are still listed, but the row must not
    // add them up to replace the missing size.
    awaiting.residueBytes.reset();
    EXPECT_FALSE(AppFootprintPanelText::of(awaiting).tierRows.at(1).value.has_value());
}

// The note gives the number of exclusions, and the lines name each one with its cause and the path
// kept in its place.
TEST(AppFootprintPanelText, DedupNoteAndLinesListEveryExclusionInOrder)
{
    ChineseLocale locale;
    using Cause = AppFootprintDedupExclusion::Cause;
    AppFootprintReport report = completeReport();
    // Causes repeat and alternate, so lines that were grouped by cause or merged would no longer
    // match the expected order.
    const Cause causes[]{Cause::duplicatePath, Cause::duplicateFileIdentity, Cause::nestedPath,
                         Cause::duplicatePath, Cause::nestedPath};
    // The index is written into both paths, /x0 with /kept0 up to /x4 with /kept4, which ties
    // every line to its own exclusion.
    for (int k = 0; k < 5; ++k)
        report.dedupExclusions << AppFootprintDedupExclusion{u"/x%1"_qs.arg(k), u"/kept%1"_qs.arg(k),
                                                             causes[k]};
    const AppFootprintPanelText text = AppFootprintPanelText::of(report);
    // The count is 5, one for each exclusion, not 3 for the distinct causes.
    EXPECT_EQ(text.dedupNote,
              u"合计已确定性去重：排除 5 项（重复路径、同一文件身份或父子路径）；详见「依据与限制」。");
    EXPECT_EQ(text.dedupLines,
              (QStringList{u"/x0（重复路径，保留 /kept0）"_qs, u"/x1（同一文件身份，保留 /kept1）"_qs,
                           u"/x2（父子路径，保留 /kept2）"_qs, u"/x3（重复路径，保留 /kept3）"_qs,
                           u"/x4（父子路径，保留 /kept4）"_qs}));
    // Without exclusions there is no note at all, rather than one that counts 0.
    EXPECT_TRUE(AppFootprintPanelText::of(completeReport()).dedupNote.isEmpty());
}
