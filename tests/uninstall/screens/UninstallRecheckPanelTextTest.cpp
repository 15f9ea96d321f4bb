/*
 * Checks the recheck panel's wording and state without loading a screen. Small builders make a
 * report with a fixed subject and time, and the tests add categories, entries and byte totals to
 * it. stateOf, categoryRow and of are checked in turn, from the bare state through a single
 * category to the whole panel. The last checks go through UninstallRecheckPanelTexts, which takes
 * the same input as QVariant values and returns a map.
 */
#include "UninstallRecheckPanelText.h"
#include "ChineseLocale.h"
#include "UninstallRecheckPanelTexts.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using RecheckCategory = UninstallRecheckCategory;
using IncompleteReason = UninstallRecheckIncompleteReason;
using RecheckState = UninstallRecheckPanelText::State;

AppFootprintCoverageGap recheckGap()
{
    return {u"scope"_qs,
            u"/home/u/Library/Containers"_qs,
            AppFootprintCoverageGap::Kind::inaccessibleScope,
            1,
            {}};
}

UninstallRecheckReport recheckReportOf(QList<RecheckCategory> categories)
{
    UninstallRecheckReport report;
    report.anchor.applicationName = u"Fixture"_qs;
    report.anchor.bundleIdentifier = u"com.example.Fixture"_qs;
    // The 9 seconds must not reach the reader: the subject line expected below ends in 14:05.
    report.ranAt = QDateTime(QDate(2024, 5, 3), QTime(14, 5, 9), QTimeZone::systemTimeZone());
    report.categories = categories;
    return report;
}

// The size reads as 1.2 GB because gigabytes are decimal here; dividing by 1024 three times would
// give about 1.1.
AppFootprintResidueEntry foundResidue()
{
    return {u"r1"_qs, AppResidueKind::cache, u"/home/u/Library/Caches/com.example.Fixture"_qs, 1'200'000'000};
}

AppFootprintAssociationEntry foundAgent()
{
    return {u"a1"_qs, AppAssociationKind::userLaunchAgent,
            u"/home/u/Library/LaunchAgents/com.example.Fixture.plist"_qs, false};
}

} // namespace

// A running check comes first, then a held report. Permission decides only when neither applies:
// offered if a run is allowed, hidden if not.
TEST(UninstallRecheckPanelText, StateFollowsRunningReportAndPermission)
{
    struct Row
    {
        bool canRun;
        bool running;
        bool hasReport;
        RecheckState state;
    };
    const Row rows[]{
        {true, false, false, RecheckState::offered},
        {false, false, false, RecheckState::hidden},
        {true, true, false, RecheckState::running},
        // A running check hides an earlier result until it ends.
        {false, true, true, RecheckState::running},
        // A held report is shown and offers no second run.
        {true, false, true, RecheckState::result},
        {false, false, true, RecheckState::result},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.canRun << row.running << row.hasReport);
        EXPECT_EQ(UninstallRecheckPanelText::stateOf(row.canRun, row.running, row.hasReport), row.state);
        // The report is wrapped explicitly because a plain report and nullopt have no common type
        // for the conditional operator.
        const std::optional<UninstallRecheckReport> report =
            row.hasReport ? std::optional(recheckReportOf({RecheckCategory::notFoundInCheckedScope()}))
                          : std::nullopt;
        const UninstallRecheckPanelText text =
            UninstallRecheckPanelText::of(row.canRun, row.running, report, 10);
        // Category rows belong to the result state alone. The case that is running with a report
        // held must therefore come back without rows, although there is a category to show.
        EXPECT_EQ(text.rows.isEmpty(), row.state != RecheckState::result);
    }
}

TEST(UninstallRecheckPanelText, EachCategoryHasItsLabelLinesAndNote)
{
    ChineseLocale locale;
    // accessibilityLabel differs from label only in the two found cases, where the colon that
    // leads on to the lines is dropped.
    struct Row
    {
        const char *name;
        RecheckCategory category;
        bool withEntries;
        const char16_t *label;
        const char *symbol;
        ThemeTone tone;
        const char16_t *accessibilityLabel;
        QStringList lines;
        const char16_t *note;
    };
    const Row rows[]{
        {"found leftovers",
         RecheckCategory::foundUserResidues(3),
         true,
         u"仍发现用户级残留 3 项：",
         "exclamationmark.triangle.fill",
         ThemeTone::warning,
         u"仍发现用户级残留 3 项",
         // The count is the category's own; the lines list the report's entries.
         {u"/home/u/Library/Caches/com.example.Fixture（缓存，1.2 GB）"_qs},
         u""},
        {"found background items",
         RecheckCategory::foundReadOnlyAssociations(1),
         true,
         u"仍发现只读关联 1 项：",
         "eye",
         ThemeTone::accent,
         u"仍发现只读关联 1 项",
         {u"/home/u/Library/LaunchAgents/com.example.Fixture.plist（用户登录代理，只读）"_qs},
         u"外部后台项目与安装收据不会被自动移除。"},
        {"identity unavailable, nothing found",
         RecheckCategory::incomplete(IncompleteReason::anchoredIdentityUnavailable()),
         false,
         u"复查不完整：原卸载身份的 Bundle Identifier 已不可用，无法安全重跑精确规则。",
         "exclamationmark.shield.fill",
         ThemeTone::warning,
         u"复查不完整：原卸载身份的 Bundle Identifier 已不可用，无法安全重跑精确规则。",
         {},
         u""},
        {"three gaps, one leftover found",
         RecheckCategory::incomplete(
             IncompleteReason::coverageGap({recheckGap(), recheckGap(), recheckGap()})),
         true,
         u"复查不完整：3 个范围未能核对（不可读、超时、取消或策略跳过）。",
         "exclamationmark.shield.fill",
         ThemeTone::warning,
         u"复查不完整：3 个范围未能核对（不可读、超时、取消或策略跳过）。",
         {},
         u"复查已核对的部分有发现（残留 1 项、只读关联 0 项，见下方清单），但主结论仍为复查不完整。"},
        {"nothing found",
         RecheckCategory::notFoundInCheckedScope(),
         true,
         u"在本次已检查范围内未发现残留或只读关联项目。",
         "checkmark.circle",
         ThemeTone::healthy,
         u"在本次已检查范围内未发现残留或只读关联项目。",
         {},
         u""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        UninstallRecheckReport report = recheckReportOf({row.category});
        // The kind of category decides what is listed, not the entries at hand: the last row's
        // report holds a leftover too, yet it expects no lines and no note.
        if (row.withEntries) {
            report.foundResidueEntries = {foundResidue()};
            // Added for one kind only, so the note of the gap case has two different numbers to
            // report, 1 leftover and 0 associations.
            if (row.category.kind() == RecheckCategory::Kind::foundReadOnlyAssociations)
                report.foundAssociationEntries = {foundAgent()};
        }
        const UninstallRecheckCategoryRow result =
            UninstallRecheckPanelText::categoryRow(row.category, report);
        EXPECT_EQ(result.label.text, QString::fromUtf16(row.label));
        EXPECT_EQ(result.label.symbol, QLatin1String(row.symbol));
        EXPECT_EQ(result.label.tone, row.tone);
        EXPECT_EQ(result.accessibilityLabel, QString::fromUtf16(row.accessibilityLabel));
        EXPECT_EQ(result.lines, row.lines);
        EXPECT_EQ(result.note, QString::fromUtf16(row.note));
    }
}

// Covers the sentence about the found and the moved bytes, which are two separate figures: neither
// is subtracted from the other, and the sentence depends on the found one being above zero.
TEST(UninstallRecheckPanelText, SubjectLineAndTheTwoIndependentTotals)
{
    ChineseLocale locale;
    UninstallRecheckReport report = recheckReportOf(
        {RecheckCategory::foundUserResidues(1), RecheckCategory::foundReadOnlyAssociations(1)});
    // The name contains a placeholder and markup. Filling the sentence one argument after another
    // could put the identifier where the name's %1 stands, so the expected subject line keeps the
    // name exactly as given.
    report.anchor.applicationName = u"%1 <b>App</b>"_qs;
    report.foundResidueEntries = {foundResidue()};
    report.foundAssociationEntries = {foundAgent()};
    struct Row
    {
        const char *name;
        std::optional<qint64> found;
        std::optional<qint64> moved;
        const char16_t *sentence;
    };
    const Row rows[]{
        {"found and moved", 1'200'000'000, 3'000'000'000,
         u"复查发现项目合计 1.2 GB。该数字与本次卸载已移入废纸篓的 3 GB 是两套独立数字，互不对账。"},
        // Without moved bytes the word stands alone, with no spaces around it.
        {"found, nothing known moved", 1'200'000'000, std::nullopt,
         u"复查发现项目合计 1.2 GB。该数字与本次卸载已移入废纸篓的容量是两套独立数字，互不对账。"},
        {"found zero", 0, 5, u""},
        {"found absent", std::nullopt, 5, u""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Only the total changes from row to row, while the entries stay. A total of zero or none
        // thus removes the sentence even though entries are listed and 5 moved bytes are known.
        report.foundResidueBytes = row.found;
        const UninstallRecheckPanelText text = UninstallRecheckPanelText::of(false, false, report, row.moved);
        EXPECT_EQ(text.state, RecheckState::result);
        EXPECT_EQ(text.subjectLine,
                  u"复查对象：%1 <b>App</b>（com.example.Fixture）；复查于 2024年5月3日 14:05。");
        // One row for each category of the report, whatever the byte totals are.
        EXPECT_EQ(text.rows.size(), 2);
        EXPECT_EQ(text.foundBytesSentence, QString::fromUtf16(row.sentence));
    }

    // From QML: moved bytes as a number, or nothing at all.
    report.foundResidueBytes = 1'200'000'000;
    // The report travels inside a QVariant, and an invalid QVariant stands for a missing value.
    // canRun is true in these calls, yet the held report still gives the result and its sentence.
    const QVariant value = QVariant::fromValue(report);
    EXPECT_TRUE(UninstallRecheckPanelTexts::panel(true, false, value, QVariant())
                    .value(u"foundBytesSentence"_qs)
                    .toString()
                    .contains(u"的容量是"));
    // The amount comes as a double, the type of a JavaScript number this large, and must read as 3
    // GB just like the integer in the table above.
    EXPECT_TRUE(UninstallRecheckPanelTexts::panel(true, false, value, 3e9)
                    .value(u"foundBytesSentence"_qs)
                    .toString()
                    .contains(u"的 3 GB 是"));
    // With no report the permission decides. The state is handed to QML as a word, not as the enum
    // value.
    EXPECT_EQ(UninstallRecheckPanelTexts::panel(true, false, QVariant(), QVariant()).value(u"state"_qs),
              u"offered"_qs);
}
