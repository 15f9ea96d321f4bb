/*
 * Pins the exact Chinese wording that the storage diagnosis card and the space-change card derive
 * from their result structs. Small builders fill in just the fields a text depends on, and the
 * tests pass the structs to static text functions, mostly through tables of input and expected
 * string. No scan, store or window takes part, so a failure points at wording, number formatting
 * or the choice between variants. Visible texts join their parts with a middle dot, while several
 * accessible values use commas, and both forms are checked.
 */
#include "SpaceAnalysisDiagnosisCardTexts.h"
#include "SpaceChangeCardTexts.h"

#include "ChineseLocale.h"

#include <gtest/gtest.h>

namespace {

using State = SpaceAnalysisDiagnosisState;
using Reason = SpaceAnalysisDiagnosisInconsistencyReason;
using ChangeState = SpaceChangeUIState;

// Builds a state without an inconsistency reason; inconsistent states come from
// State::inconsistentBy, since their guidance depends on the reason.
State verdict(State::Kind kind)
{
    return {kind, std::nullopt};
}

// Leaves the three optional details empty. States whose text needs one, such as recordingDisabled
// with its count of 12 or damaged with its kind, are written out in full in the tables.
ChangeState change(ChangeState::Kind kind)
{
    return {kind, std::nullopt, std::nullopt, std::nullopt};
}

// Days fall in March 2025 and are built in local time, matching the wall-clock form of the
// expected texts: local(1, 9, 30) is written 2025-03-01 09:30.
QDateTime local(int day, int hour, int minute)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), Qt::LocalTime);
}

SpaceAnalysisDiagnosisCategory category(SpaceAnalysisDiagnosisCategoryID id, qint64 bytes, qint64 entries)
{
    SpaceAnalysisDiagnosisCategory made;
    made.categoryID = id;
    made.bytes = bytes;
    made.entryCount = entries;
    return made;
}

// The fixed total of 2,000,000 bytes is what later expectations read as 2 MB. State, unreadable
// count and cancelled flag are set independently, so a cancelled case has to pass both the
// cancelled state and true.
SpaceAnalysisDiagnosisReport report(State state, qint64 unreadable = 0, bool cancelled = false)
{
    SpaceAnalysisDiagnosisReport made;
    made.state = state;
    made.denominatorBytes = 2'000'000;
    made.unreadableDirectoryCount = unreadable;
    made.cancelled = cancelled;
    return made;
}

// The snapshot count here feeds the meta line; it is separate from the count that a
// recordingDisabled state carries itself.
SpaceChangeEvaluation evaluation(ChangeState state, qint64 snapshots = 0)
{
    SpaceChangeEvaluation made;
    made.state = state;
    made.snapshotCount = snapshots;
    return made;
}

} // namespace

TEST(SpaceAnalysisDiagnosisCardTextsTest, MetaLineLeavesOutWhatIsUnknownAndAlwaysEndsWithTheScopeReminder)
{
    ChineseLocale locale;
    struct Case
    {
        qint64 scopes;
        std::optional<QDateTime> startedAt;
        std::optional<QDateTime> finishedAt;
        QString expected;
    };
    // The time range needs both ends: with only a start or only a finish, the line falls back to
    // the number of scopes. With neither a full range nor a scope, just the closing reminder
    // remains.
    const Case cases[]{
        {0, local(1, 9, 30), local(1, 9, 42),
         u"统计时间 2025-03-01 09:30 至 2025-03-01 09:42 · 结论只覆盖本次已检查范围"_qs},
        {2, local(1, 9, 30), std::nullopt, u"本轮已扫描 2 个范围 · 结论只覆盖本次已检查范围"_qs},
        {1, std::nullopt, local(1, 9, 30), u"本轮已扫描 1 个范围 · 结论只覆盖本次已检查范围"_qs},
        {0, std::nullopt, std::nullopt, u"结论只覆盖本次已检查范围"_qs},
    };
    for (const Case &test : cases) {
        SpaceAnalysisDiagnosisReport made = report(verdict(State::complete));
        made.scannedScopeCount = test.scopes;
        made.startedAt = test.startedAt;
        made.finishedAt = test.finishedAt;
        EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::metaLine(made), test.expected);
    }
}

TEST(SpaceAnalysisDiagnosisCardTextsTest, StatesWithoutNumbersGuideAndStatesWithNumbersDoNot)
{
    struct Case
    {
        State state;
        QString title;
        QString bodyStart;
    };
    // Reports that have figures to show, including partial and cancelled ones, expect empty
    // guidance. The three inconsistent rows share a title and differ in the body chosen by reason.
    const Case cases[]{
        {verdict(State::noData), u"尚无诊断"_qs, u"存储去向诊断基于空间分析的同一轮扫描结果。"_qs},
        {verdict(State::emptyResult), u"本轮未统计到容量"_qs, u"本次扫描没有统计到任何字节总量"_qs},
        {State::inconsistentBy(Reason::conservation), u"诊断数据不一致"_qs,
         u"各类别合计与扫描统计总量不一致"_qs},
        {State::inconsistentBy(Reason::overflow), u"诊断数据不一致"_qs, u"分类累加超出可表达范围"_qs},
        {State::inconsistentBy(Reason::negative), u"诊断数据不一致"_qs, u"扫描结果中出现了负的字节数"_qs},
        {verdict(State::cancelled), {}, {}},
        {verdict(State::partial), {}, {}},
        {verdict(State::complete), {}, {}},
    };
    for (const Case &test : cases) {
        const auto guidance = SpaceAnalysisDiagnosisCardTexts::guidance(report(test.state));
        EXPECT_EQ(guidance.title, test.title) << int(test.state.kind);
        EXPECT_TRUE(guidance.body.startsWith(test.bodyStart)) << guidance.body.toStdString();
        // Every string starts with an empty prefix, so the check above cannot fail for the rows
        // without guidance; this one requires their body to be really empty.
        EXPECT_EQ(guidance.body.isEmpty(), test.bodyStart.isEmpty());
    }
    // The badge and the guidance name the no-data state differently.
    EXPECT_EQ(verdict(State::noData).title(), u"尚未扫描"_qs);
}

TEST(SpaceAnalysisDiagnosisCardTextsTest, HeadlineCoverageAndSharesFollowTheReport)
{
    ChineseLocale locale;
    SpaceAnalysisDiagnosisReport prominent = report(verdict(State::complete));
    prominent.topCategories = {category(SpaceAnalysisDiagnosisCategoryID::userFiles, 1'000'000, 3),
                               category(SpaceAnalysisDiagnosisCategoryID::cachesAndLogs, 1'000'000, 1)};
    // Only this flag is switched between the two headlines. The categories stay the same, so the
    // wording follows the flag and not the byte counts, while the 2 in both texts matches the two
    // listed categories.
    prominent.hasProminentSource = true;
    const auto strong = SpaceAnalysisDiagnosisCardTexts::headline(prominent);
    EXPECT_EQ(strong.text, u"本次已检查容量的主要去向（前 2 项）"_qs);
    EXPECT_EQ(strong.accessibleName, u"主要占用来源"_qs);
    EXPECT_EQ(strong.accessibleValue, u"本次已检查容量的主要去向，前 2 项"_qs);
    prominent.hasProminentSource = false;
    const auto weak = SpaceAnalysisDiagnosisCardTexts::headline(prominent);
    EXPECT_EQ(weak.text, u"在本次已检查范围内未发现突出来源（仍列出占比最高的 2 项）"_qs);
    EXPECT_EQ(weak.accessibleName, u"无突出来源结论"_qs);

    struct Coverage
    {
        SpaceAnalysisDiagnosisReport report;
        QString text;
    };
    // The parts keep a fixed order: cancellation first, then unreadable directories, then the
    // limit on the conclusion. A cancelled scan with 0 unreadable directories skips the middle
    // part instead of naming a zero.
    const Coverage coverages[]{
        {report(verdict(State::complete)), u"本轮范围已完整读取"_qs},
        {report(verdict(State::cancelled), 2, true),
         u"本次扫描已取消，以下为已扫描部分的诊断；2 个目录因权限或访问限制未统计；结论只覆盖已读取部分"_qs},
        {report(verdict(State::partial), 1), u"1 个目录因权限或访问限制未统计；结论只覆盖已读取部分"_qs},
        {report(verdict(State::cancelled), 0, true),
         u"本次扫描已取消，以下为已扫描部分的诊断；结论只覆盖已读取部分"_qs},
    };
    for (const Coverage &test : coverages) {
        EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::coverageText(test.report), test.text);
        EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::coverageLine(test.report),
                  u"已统计 2 MB · "_qs + test.text);
        // The spoken form differs from the visible line just in its separator, a comma in place of
        // the dot.
        EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::coverageAccessibleValue(test.report),
                  u"已统计 2 MB，"_qs + test.text);
    }

    struct Share
    {
        qint64 bytes;
        qint64 denominator;
        QString text;
    };
    // 4 of 10,000 is 0.04%, which would round to 0.0% and is therefore written as below 0.1%. 1234
    // of 10,000 is 12.34% and is cut to one decimal. A zero denominator gives a plain 0% with no
    // division result to show.
    const Share shares[]{
        {4, 10'000, u"<0.1%"_qs}, {5, 10, u"50.0%"_qs}, {5, 0, u"0%"_qs}, {1234, 10'000, u"12.3%"_qs}};
    for (const Share &test : shares) {
        EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::percentageText(
                      category(SpaceAnalysisDiagnosisCategoryID::userFiles, test.bytes, 1), test.denominator),
                  test.text);
    }
    // 1,000,000 of 2,000,000 bytes gives the 50.0%, and the entry count of 1234 is written with
    // digit grouping.
    const auto files = category(SpaceAnalysisDiagnosisCategoryID::userFiles, 1'000'000, 1234);
    EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::topRowAccessibleValue(files, 2'000'000),
              u"1 MB，占已统计容量 50.0%，1,234 项"_qs);
}

TEST(SpaceAnalysisDiagnosisCardTextsTest, CategoryCardPrecisionLinesAndSamples)
{
    ChineseLocale locale;
    // 500,000 bytes reads as 500 KB because sizes use decimal units, and against 2,000,000 it
    // makes 25.0%.
    const auto archives = category(SpaceAnalysisDiagnosisCategoryID::installersAndArchives, 500'000, 2);
    EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::categoryTitle(archives), u"安装包与归档 · 500 KB"_qs);
    EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::categorySummary(archives, 2'000'000),
              u"占已统计容量 25.0% · 2 项 · 可在 Mire Lune 审阅"_qs);
    EXPECT_TRUE(SpaceAnalysisDiagnosisCardTexts::adviceText(archives).startsWith(
        u"建议动作（可在 Mire Lune 审阅）：安装包与压缩归档"_qs));
    EXPECT_TRUE(SpaceAnalysisDiagnosisCardTexts::adviceAccessibleValue(archives).startsWith(
        u"可在 Mire Lune 审阅：安装包"_qs));
    // Covers zero bytes over a zero total, which must still give 0%, and a category whose summary
    // ends with the system-managed label instead of the reviewable one.
    const auto other = category(SpaceAnalysisDiagnosisCategoryID::otherScannedContent, 0, 1);
    EXPECT_TRUE(
        SpaceAnalysisDiagnosisCardTexts::categorySummary(other, 0).endsWith(u"0% · 1 项 · 系统管理"_qs));

    EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::precisionScopeLine(report(verdict(State::complete))),
              u"统计范围：本轮已扫描的所选范围；类别合计等于本轮已统计容量 2 MB。"_qs);
    // A complete report has no limit to state, so the line is empty; the partial one below names
    // its 3 directories.
    EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::coverageLimitLine(report(verdict(State::complete))),
              QString());
    EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::coverageLimitLine(report(verdict(State::partial), 3)),
              u"覆盖限制：3 个目录因权限或访问限制未统计，未统计部分不在任何类别中。"_qs);

    // A path is inserted as it stands, also when it looks like a placeholder.
    EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::sampleAccessibleValue(u"/a/%1 b"_qs, true),
              u"/a/%1 b，可在文件管理器中显示"_qs);
    // With false the hint about the file manager is dropped and the path stands alone.
    EXPECT_EQ(SpaceAnalysisDiagnosisCardTexts::sampleAccessibleValue(u"/a/gone"_qs, false), u"/a/gone"_qs);
}

TEST(SpaceChangeCardTextsTest, MetaLineNamesTheComparisonTheRecordsAndTheBaseline)
{
    ChineseLocale locale;
    SpaceChangeEvaluation growth = evaluation(change(ChangeState::growth), 5);
    growth.baselineCreatedAt = local(1, 9, 30);
    EXPECT_EQ(
        SpaceChangeCardTexts::metaLine(growth),
        u"与上次可比扫描相比 · 已保留 5 条记录 · 对比基准 2025-03-01 09:30 · 只保存类别统计与匿名范围标识"_qs);
    EXPECT_EQ(SpaceChangeCardTexts::metaLine(SpaceChangeEvaluation::empty()),
              u"已保留 0 条记录 · 只保存类别统计与匿名范围标识"_qs);
    // A refused comparison keeps its baseline time but loses the opening words about comparing
    // with the last scan, which the growth case has.
    SpaceChangeEvaluation refused =
        evaluation(ChangeState::notComparableBy(SpaceChangeNotComparableReason::scopeSetChanged), 2);
    refused.baselineCreatedAt = local(2, 18, 5);
    EXPECT_EQ(SpaceChangeCardTexts::metaLine(refused),
              u"已保留 2 条记录 · 对比基准 2025-03-02 18:05 · 只保存类别统计与匿名范围标识"_qs);
}

TEST(SpaceChangeCardTextsTest, EveryStateWithoutNumbersHasItsGuidance)
{
    struct Case
    {
        ChangeState state;
        QString title;
        QString body;
    };
    // The 12 in the recordingDisabled body comes from the state itself: the loop below leaves the
    // evaluation's snapshot count at 0.
    const Case cases[]{
        {ChangeState::notComparableBy(SpaceChangeNotComparableReason::currentScanCancelled), u"暂不可比较"_qs,
         SpaceChangeTexts::explanation(SpaceChangeNotComparableReason::currentScanCancelled)},
        {{ChangeState::recordingDisabled, std::nullopt, 12, std::nullopt},
         u"记录已关闭"_qs,
         u"空间变化记录已关闭：本次及后续扫描不再写入，已保留的 12 条记录不会被删除。重新开启后，从下一次成功扫描开始恢复记录与比较。"_qs},
        {{ChangeState::damaged, std::nullopt, std::nullopt, SpaceChangeDamagedKind::saltMissing},
         u"记录异常"_qs,
         SpaceChangeTexts::explanation(SpaceChangeDamagedKind::saltMissing)},
        {change(ChangeState::first), u"尚无与本次可比的历史记录"_qs,
         u"本次范围组合的第一次成功扫描将作为起点记录；完成下一次同范围扫描后，这里会显示各类别的增减。"_qs},
    };
    for (const Case &test : cases) {
        const auto guidance = SpaceChangeCardTexts::guidance(evaluation(test.state));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(guidance) << int(test.state.kind);
        EXPECT_EQ(guidance->title, test.title);
        EXPECT_EQ(guidance->body, test.body);
    }
    EXPECT_TRUE(
        SpaceChangeTexts::explanation(SpaceChangeDamagedKind::saltMissing).startsWith(u"本地随机盐缺失"_qs));
    // States that have changes to report return no guidance at all, not an empty one.
    for (const ChangeState::Kind kind : {ChangeState::growth, ChangeState::shrink, ChangeState::noChange})
        EXPECT_FALSE(SpaceChangeCardTexts::guidance(evaluation(change(kind))));
}

TEST(SpaceChangeCardTextsTest, ChangesAreSignedWithTheMinusSignAndSpokenFromBaselineToCurrent)
{
    ChineseLocale locale;
    struct Total
    {
        std::optional<qint64> delta;
        QString text;
    };
    // A missing delta and a delta of 0 read the same. The loop keeps the state at growth for every
    // row, so the direction comes from the sign of the delta, and a decrease is written with its
    // magnitude and no minus sign.
    const Total totals[]{{std::nullopt, u"总量持平"_qs},
                         {0, u"总量持平"_qs},
                         {1'200'000'000, u"总量增加 1.2 GB"_qs},
                         {-1'200'000'000, u"总量减少 1.2 GB"_qs}};
    for (const Total &test : totals) {
        SpaceChangeEvaluation made = evaluation(change(ChangeState::growth));
        made.totalDelta = test.delta;
        EXPECT_EQ(SpaceChangeCardTexts::totalText(made), test.text);
    }
    // The numbers are delta, current, then baseline: 300 MB minus 1.5 GB is -1.2 GB. Swapping the
    // last two would reverse the spoken from and to.
    const SpaceChangeCategoryDelta shrink{SpaceAnalysisDiagnosisCategoryID::cachesAndLogs, -1'200'000'000,
                                          300'000'000, 1'500'000'000};
    // Expects the typographic minus U+2212, not the ASCII hyphen, so the two are not
    // interchangeable here.
    EXPECT_EQ(SpaceChangeCardTexts::deltaText(shrink), u"\u2212"
                                                       "1.2 GB"_qs);
    EXPECT_EQ(SpaceChangeCardTexts::deltaAccessibleValue(shrink), u"\u2212"
                                                                  "1.2 GB，从 1.5 GB 到 300 MB"_qs);
    // 8192 minus 4096 leaves 4096 bytes, or 4.096 decimal KB, shown without a fraction and with an
    // explicit plus.
    const SpaceChangeCategoryDelta growth{SpaceAnalysisDiagnosisCategoryID::userFiles, 4096, 8192, 4096};
    EXPECT_EQ(SpaceChangeCardTexts::deltaText(growth), u"+4 KB"_qs);

    // With neither time set, only the note on how sizes are counted is left; once both are set,
    // the current scan comes before the baseline and the note stays last.
    SpaceChangeEvaluation timed = evaluation(change(ChangeState::noChange));
    EXPECT_EQ(SpaceChangeCardTexts::timePieces(timed), QStringList{u"口径：已扫描类别的分配大小统计"_qs});
    timed.currentFinishedAt = local(3, 10, 0);
    timed.baselineCreatedAt = local(1, 9, 30);
    EXPECT_EQ(SpaceChangeCardTexts::timePieces(timed),
              (QStringList{u"本次 2025-03-03 10:00"_qs, u"对比基准 2025-03-01 09:30"_qs,
                           u"口径：已扫描类别的分配大小统计"_qs}));
}

TEST(SpaceChangeCardTextsTest, DetailNumbersOfRetentionAndPrecision)
{
    ChineseLocale locale;
    EXPECT_EQ(SpaceChangeCardTexts::retentionSummary(7), u"当前已保留 7 条"_qs);
    // The limits of 30 records and 90 days are part of the sentence; the argument supplies just
    // the current count.
    EXPECT_EQ(SpaceChangeCardTexts::retentionAccessibleValue(7),
              u"最多保留最近 30 条且不超过 90 天，当前 7 条"_qs);
    EXPECT_EQ(SpaceChangeCardTexts::controlAccessibleValue(7), u"7 条本地记录"_qs);
    EXPECT_EQ(SpaceChangeCardTexts::capacityLine(false),
              u"变化数字为已扫描条目的分配大小统计差（硬链接去重后）；本轮未检出需要上界措辞的条目。"_qs);
    EXPECT_TRUE(SpaceChangeCardTexts::capacityLine(true).endsWith(u"类别数字为上界口径。"_qs));
    // Zero placeholders gives an empty string, not a sentence about 0 entries.
    EXPECT_EQ(SpaceChangeCardTexts::placeholderLine(0), QString());
    EXPECT_EQ(SpaceChangeCardTexts::placeholderLine(3), u"本次有 3 个云端占位条目按当前占用计入。"_qs);
}
