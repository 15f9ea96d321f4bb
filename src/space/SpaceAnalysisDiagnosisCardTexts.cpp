/*
 * Formats a finished diagnosis report and its categories into sentences, without changing the
 * report or measuring anything. The caller first looks at the guidance, which is filled for states
 * without numbers, and otherwise uses the headline, coverage and category texts. Shares are worked
 * out from the denominator the caller passes in, so it should be the one of the report the
 * category belongs to. Names, advice and action levels come from the category functions, which
 * keeps the wording of a category in one place.
 */
#include "SpaceAnalysisDiagnosisCardTexts.h"

#include "DisplayNumber.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisPercentageText.h"
#include "SpaceAnalysisResultsTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The sentences here share this translation context, so a translation filed under another one is
// not found. Qt then returns the source sentence, with its markers still there for arg to fill.
QString diagnosisCardText(const char *sentence)
{
    return QCoreApplication::translate("SpaceAnalysisDiagnosisView", sentence);
}

QString diagnosisCount(qint64 value)
{
    return DisplayNumber::groupedInteger(value);
}

} // namespace

namespace SpaceAnalysisDiagnosisCardTexts {

QString metaLine(const SpaceAnalysisDiagnosisReport &report)
{
    QStringList pieces;
    if (report.scannedScopeCount >= 1)
        pieces.append(
            diagnosisCardText("本轮已扫描 %1 个范围").arg(diagnosisCount(report.scannedScopeCount)));
    // Both times are tested before they are dereferenced; a report with only one of them shows no
    // time span.
    if (report.startedAt && report.finishedAt) {
        pieces.append(diagnosisCardText("统计时间 %1 至 %2")
                          .arg(SpaceAnalysisResultsTexts::minuteText(*report.startedAt),
                               SpaceAnalysisResultsTexts::minuteText(*report.finishedAt)));
    }
    // Added without a condition, so the line is never empty: a report with no scopes and no times
    // gives just this reminder.
    pieces.append(diagnosisCardText("结论只覆盖本次已检查范围"));
    return pieces.join(QStringLiteral(" · "));
}

// Neither switch has a default, so a compiler that checks enum switches can point at a state or
// reason added later without a text.
Guidance guidance(const SpaceAnalysisDiagnosisReport &report)
{
    using State = SpaceAnalysisDiagnosisState;
    using Reason = SpaceAnalysisDiagnosisInconsistencyReason;
    switch (report.state.kind) {
    case State::emptyResult:
        return {
            diagnosisCardText("本轮未统计到容量"),
            diagnosisCardText(
                "本次扫描没有统计到任何字节总量，因此无法给出占用来源结论。可以检查所选范围后重新扫描。")};
    case State::noData:
        return {diagnosisCardText("尚无诊断"),
                diagnosisCardText("存储去向诊断基于空间分析的同一轮扫描结果。先在上方选择范围并"
                                  "完成一次扫描，诊断只读取结果，不会再次扫描。")};
    case State::inconsistent:
        // An inconsistent state that carries no reason is explained as a mismatch of totals, so
        // the block still has words.
        switch (report.state.reason.value_or(Reason::conservation)) {
        case Reason::conservation:
            return {diagnosisCardText("诊断数据不一致"),
                    diagnosisCardText("各类别合计与扫描统计总量不一致，为避免误导，本轮不"
                                      "显示分类数字。可以重新扫描后再看诊断。")};
        case Reason::overflow:
            return {diagnosisCardText("诊断数据不一致"),
                    diagnosisCardText("分类累加超出可表达范围，为避免误导，本轮不显示分类数字。")};
        case Reason::negative:
            return {diagnosisCardText("诊断数据不一致"),
                    diagnosisCardText("扫描结果中出现了负的字节数，为避免误导，本轮不显示分类数字。")};
        }
        // Reached only when the reason equals none of the three cases above; the empty guidance
        // below is then returned.
        break;
    case State::cancelled:
    case State::partial:
    case State::complete:
        break;
    }
    return {};
}

// The number shown is the length of the top list, not a fixed three: with two categories the text
// says 2. Which wording applies was settled when the report was made.
Headline headline(const SpaceAnalysisDiagnosisReport &report)
{
    const QString shown = diagnosisCount(report.topCategories.size());
    if (report.hasProminentSource) {
        return {diagnosisCardText("本次已检查容量的主要去向（前 %1 项）").arg(shown),
                diagnosisCardText("主要占用来源"),
                diagnosisCardText("本次已检查容量的主要去向，前 %1 项").arg(shown)};
    }
    return {diagnosisCardText("在本次已检查范围内未发现突出来源（仍列出占比最高的 %1 项）").arg(shown),
            diagnosisCardText("无突出来源结论"),
            diagnosisCardText("在本次已检查范围内未发现突出来源，仍列出占比最高的 %1 项").arg(shown)};
}

QString coverageText(const SpaceAnalysisDiagnosisReport &report)
{
    // The complete state returns before the flags below are looked at, so those notes appear only
    // for the other states.
    if (report.state.kind == SpaceAnalysisDiagnosisState::complete)
        return diagnosisCardText("本轮范围已完整读取");
    QStringList pieces;
    // The notes add up rather than exclude each other: a cancelled scan with 2 unreadable folders
    // gives three pieces, the cancelled one first.
    if (report.cancelled)
        pieces.append(diagnosisCardText("本次扫描已取消，以下为已扫描部分的诊断"));
    if (report.unreadableDirectoryCount > 0)
        pieces.append(diagnosisCardText("%1 个目录因权限或访问限制未统计")
                          .arg(diagnosisCount(report.unreadableDirectoryCount)));
    pieces.append(diagnosisCardText("结论只覆盖已读取部分"));
    return pieces.join(diagnosisCardText("；"));
}

QString coverageLine(const SpaceAnalysisDiagnosisReport &report)
{
    // Both values go into one arg call, which fills the markers in a single pass, so a percent
    // sign and digit inside a value is not taken for a marker.
    return diagnosisCardText("已统计 %1 · %2")
        .arg(SpaceAnalysisByteCount::text(report.denominatorBytes), coverageText(report));
}

QString coverageAccessibleValue(const SpaceAnalysisDiagnosisReport &report)
{
    return diagnosisCardText("已统计 %1，%2")
        .arg(SpaceAnalysisByteCount::text(report.denominatorBytes), coverageText(report));
}

double fraction(const SpaceAnalysisDiagnosisCategory &category, qint64 denominatorBytes)
{
    // The test comes first because a zero denominator would divide by zero. Both sides become
    // double before dividing, since whole-number division would turn 250 of 1000 into 0 instead of
    // 0.25.
    return denominatorBytes < 1 ? 0.0 : double(category.bytes) / double(denominatorBytes);
}

QString percentageText(const SpaceAnalysisDiagnosisCategory &category, qint64 denominatorBytes)
{
    return SpaceAnalysisPercentageText::text(fraction(category, denominatorBytes));
}

QString topRowAccessibleValue(const SpaceAnalysisDiagnosisCategory &category, qint64 denominatorBytes)
{
    return diagnosisCardText("%1，占已统计容量 %2，%3 项")
        .arg(SpaceAnalysisByteCount::text(category.bytes), percentageText(category, denominatorBytes),
             diagnosisCount(category.entryCount));
}

QString categoryTitle(const SpaceAnalysisDiagnosisCategory &category)
{
    return diagnosisCardText("%1 · %2").arg(
        SpaceAnalysisDiagnosisCategories::displayName(category.categoryID),
        SpaceAnalysisByteCount::text(category.bytes));
}

QString categorySummary(const SpaceAnalysisDiagnosisCategory &category, qint64 denominatorBytes)
{
    const SpaceAnalysisDiagnosisActionLevel level =
        SpaceAnalysisDiagnosisCategories::actionLevel(category.categoryID);
    return diagnosisCardText("占已统计容量 %1 · %2 项 · %3")
        .arg(percentageText(category, denominatorBytes), diagnosisCount(category.entryCount),
             SpaceAnalysisDiagnosisCategories::localizedTitle(level));
}

// The level and the advice come from two separate switches over the same id, so a change to one
// must be checked against the other or this sentence contradicts itself.
QString adviceText(const SpaceAnalysisDiagnosisCategory &category)
{
    const SpaceAnalysisDiagnosisActionLevel level =
        SpaceAnalysisDiagnosisCategories::actionLevel(category.categoryID);
    return diagnosisCardText("建议动作（%1）：%2")
        .arg(SpaceAnalysisDiagnosisCategories::localizedTitle(level),
             SpaceAnalysisDiagnosisCategories::actionAdvice(category.categoryID));
}

QString adviceAccessibleValue(const SpaceAnalysisDiagnosisCategory &category)
{
    const SpaceAnalysisDiagnosisActionLevel level =
        SpaceAnalysisDiagnosisCategories::actionLevel(category.categoryID);
    return diagnosisCardText("%1：%2").arg(
        SpaceAnalysisDiagnosisCategories::localizedTitle(level),
        SpaceAnalysisDiagnosisCategories::actionAdvice(category.categoryID));
}

// The claim that the categories add up to the total holds for reports with numbers, because
// diagnose gives up the categories when the sums differ.
QString precisionScopeLine(const SpaceAnalysisDiagnosisReport &report)
{
    return diagnosisCardText("统计范围：本轮已扫描的所选范围；类别合计等于本轮已统计容量 %1。")
        .arg(SpaceAnalysisByteCount::text(report.denominatorBytes));
}

QString coverageLimitLine(const SpaceAnalysisDiagnosisReport &report)
{
    if (report.unreadableDirectoryCount < 1)
        return {};
    return diagnosisCardText("覆盖限制：%1 个目录因权限或访问限制未统计，未统计部分不在任何类别中。")
        .arg(diagnosisCount(report.unreadableDirectoryCount));
}

// Whether the path exists is the caller's finding; the disk is not asked here. The path is filled
// in last, so marker-like text in a file name stays as it is.
QString sampleAccessibleValue(const QString &path, bool exists)
{
    return exists ? diagnosisCardText("%1，可在文件管理器中显示").arg(path) : path;
}

} // namespace SpaceAnalysisDiagnosisCardTexts
