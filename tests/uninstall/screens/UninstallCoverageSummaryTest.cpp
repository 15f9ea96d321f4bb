/*
 * Checks how a list of coverage records is folded into one verdict with a title, a message, a tone
 * and issue counts. The status is chosen by a fixed priority and not by the order or number of the
 * records, whereas the counts are added up over all of them. Records come from the shared fixtures
 * and get their issues by hand where a test needs them. No window is involved, so the expected
 * texts are compared directly with the summary's fields.
 */
#include "UninstallCoverageSummary.h"
#include "ChineseLocale.h"
#include "UninstallEvidenceFixtures.h"

#include <gtest/gtest.h>

using namespace UninstallEvidenceFixtures;

namespace {

// Builds one record per status and numbers the scopes by the list's current size, giving scope-0,
// scope-1 and so on, so no two records share a scope.
QList<ScanCoverage> records(std::initializer_list<CoverageStatus> statuses)
{
    QList<ScanCoverage> list;
    for (CoverageStatus status : statuses)
        list.append(record(u"scope-" + QString::number(list.size()), status));
    return list;
}

// The caller's own title, which the summary uses only when the verdict is completed; the other
// verdicts in the table below replace it.
const QString emptyTitle = QStringLiteral("没有找到残留");

TEST(UninstallCoverageSummaryTest, TheMostSignificantStatusDecidesTitleMessageAndTint)
{
    ChineseLocale chinese;
    using S = CoverageStatus;
    // An absent status stands for an empty record list, which is a verdict of its own and must not
    // be mistaken for completed.
    struct Case
    {
        QList<ScanCoverage> records;
        std::optional<CoverageStatus> status;
        const char16_t *title;
        const char16_t *message;
        ThemeTone tone;
    } cases[]{
        {{}, std::nullopt, u"覆盖状态未知", u"没有找到本轮扫描覆盖记录，建议重新扫描。", ThemeTone::accent},
        {records({S::completed, S::completed}), S::completed, u"没有找到残留",
         u"相关扫描范围已完成，候选数量为零。", ThemeTone::healthy},
        {records({S::completed, S::completed, S::partial}), S::partial, u"扫描范围部分完成",
         u"部分位置未能完成核对；当前空结果不能代表没有相关项目。", ThemeTone::warning},
        {records({S::cancelled, S::inaccessible}), S::inaccessible, u"扫描范围无法访问",
         u"该范围未能访问；请处理覆盖记录中的具体问题后重新扫描。", ThemeTone::warning},
        {records({S::skipped, S::cancelled}), S::cancelled, u"扫描已取消",
         u"该范围没有完成核对，建议重新扫描。", ThemeTone::warning},
        {records({S::notFound, S::notSelected}), S::notSelected, u"本轮未选择此范围",
         u"该范围未纳入本轮扫描；当前没有可用于判断候选的结果。", ThemeTone::accent},
        {records({S::completed, S::notStarted, S::inProgress}), S::inProgress, u"扫描正在进行",
         u"该范围仍在核对中，当前结果尚未冻结。", ThemeTone::accent},
        {records({S::notSelected, S::notStarted}), S::notStarted, u"扫描尚未开始", u"该范围尚未开始核对。",
         ThemeTone::accent},
        {records({S::completed, S::notFound}), S::notFound, u"扫描路径不存在",
         u"本轮记录的扫描路径不存在；这与候选数量为零是不同状态。", ThemeTone::accent},
        {records({S::skipped}), S::skipped, u"扫描范围已跳过", u"该范围因记录的安全或策略限制未执行。",
         ThemeTone::warning},
    };
    for (const Case &test : cases) {
        const UninstallCoverageSummary summary = UninstallCoverageSummary::of(test.records, emptyTitle);
        // The title doubles as the failure label, since it differs from row to row.
        const std::string label = summary.title.toStdString();
        EXPECT_EQ(summary.status, test.status) << label;
        EXPECT_EQ(summary.title, QString::fromUtf16(test.title)) << label;
        EXPECT_EQ(summary.message, QString::fromUtf16(test.message)) << label;
        EXPECT_EQ(uninstallCoverageTone(summary.status), test.tone) << label;
        // QML receives the tone by name through the map, so the name is checked as well as the
        // enumerator.
        EXPECT_EQ(summary.toVariantMap().value(QStringLiteral("tone")).toString(), themeToneName(test.tone))
            << label;
    }
}

TEST(UninstallCoverageSummaryTest, NineStatusesFoldInTheirFixedOrder)
{
    using S = CoverageStatus;
    const QList<S> priority{S::inaccessible, S::partial,     S::cancelled, S::skipped,  S::inProgress,
                            S::notStarted,   S::notSelected, S::notFound,  S::completed};
    // Stops the test when a status is added to the enumeration but not placed in this list, as the
    // loop below would then pass without covering it.
    ASSERT_EQ(priority.size(), allCases<S>().size());
    // With every status from one position on present, the status at that position wins, in any
    // order of the records.
    for (qsizetype position = 0; position < priority.size(); ++position) {
        QList<ScanCoverage> list;
        // Records are appended from the least significant status upwards, so the expected winner
        // is always last. For position 7 the list is completed, notFound and the answer must be
        // notFound; code that simply took the first record would return completed.
        for (qsizetype index = priority.size() - 1; index >= position; --index)
            list.append(record(u"scope-" + QString::number(index), priority[index]));
        EXPECT_EQ(UninstallCoverageSummary::of(list, emptyTitle).status, priority[position])
            << storedForm(priority[position]).toStdString();
    }
}

TEST(UninstallCoverageSummaryTest, ASkippedVerdictQuotesTheFirstRetainedSampleOfAnyRecord)
{
    ChineseLocale chinese;
    QList<ScanCoverage> list = records({CoverageStatus::completed, CoverageStatus::skipped});
    // The sample belongs to the completed record while the verdict comes from the skipped one. The
    // message must still quote it, so the search for a sample cannot be limited to the record that
    // decided the verdict.
    list[0].issues = {issue(QStringLiteral("符号链接已安全跳过：/home/u/Library/Caches/link"))};
    list[0].issueCount = 1;
    EXPECT_EQ(UninstallCoverageSummary::of(list, emptyTitle).message,
              u"符号链接已安全跳过：/home/u/Library/Caches/link");
}

TEST(UninstallCoverageSummaryTest, CountsAreSummedAndTheLineShowsOnlyWithIssues)
{
    ChineseLocale chinese;
    QList<ScanCoverage> list = records({CoverageStatus::partial, CoverageStatus::completed});
    // The issue counts add up to 5 + 2 = 7 and the retained samples to 3 + 2 = 5, which leaves 7 -
    // 5 = 2 omitted. Only the first record has access issues, so that sum stays at 4.
    list[0].issueCount = 5;
    list[0].accessIssueCount = 4;
    list[0].issues = {issue(QStringLiteral("a")), issue(QStringLiteral("b")), issue(QStringLiteral("c"))};
    list[1].issueCount = 2;
    list[1].issues = {issue(QStringLiteral("d")), issue(QStringLiteral("e"))};
    const UninstallCoverageSummary summary = UninstallCoverageSummary::of(list, emptyTitle);
    EXPECT_EQ(summary.issueCount, 7);
    EXPECT_EQ(summary.accessIssueCount, 4);
    EXPECT_EQ(summary.sampledIssueCount, 5);
    EXPECT_EQ(summary.omittedIssueCount, 2);
    EXPECT_EQ(summary.countsLine(), u"结构化问题 7 · 权限提示投影 4 · 保留样本 5 · 省略 2");

    // Large enough to need digit grouping: 12,345 + 2 = 12,347 issues, of which 12,347 - 5 =
    // 12,342 are omitted.
    list[0].issueCount = 12'345;
    EXPECT_EQ(UninstallCoverageSummary::of(list, emptyTitle).countsLine(),
              u"结构化问题 12,347 · 权限提示投影 4 · 保留样本 5 · 省略 12,342");

    // No issue recorded: no counts line, whatever the access count says.
    QList<ScanCoverage> quiet = records({CoverageStatus::completed});
    // The issue count stays at zero here, so this access count alone must not bring the line up.
    quiet[0].accessIssueCount = 3;
    EXPECT_TRUE(UninstallCoverageSummary::of(quiet, emptyTitle).countsLine().isEmpty());
    EXPECT_TRUE(UninstallCoverageSummary::of({}, emptyTitle).countsLine().isEmpty());
}

} // namespace
