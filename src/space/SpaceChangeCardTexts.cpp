/*
 * Builds the card's sentences from a finished evaluation, without computing any change itself. A
 * caller asks guidance() first: a result replaces the numbers, and none means the state is a
 * comparison whose total and category texts apply. The sentences share one translation context,
 * and counts, byte sizes and times go through common formatters so that the same value reads alike
 * throughout the card.
 */
#include "SpaceChangeCardTexts.h"

#include "DisplayNumber.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisResultsTexts.h"

#include <QCoreApplication>

namespace {

QString changeCardText(const char *sentence)
{
    return QCoreApplication::translate("SpaceAnalysisChangeView", sentence);
}

QString changeCount(qint64 value)
{
    return DisplayNumber::groupedInteger(value);
}

// These are the same three kinds for which guidance() returns nothing; a new kind has to be placed
// in both.
bool isComparison(const SpaceChangeUIState &state)
{
    return state.kind == SpaceChangeUIState::growth || state.kind == SpaceChangeUIState::shrink ||
           state.kind == SpaceChangeUIState::noChange;
}

// The magnitude of a difference of two non-negative byte counts; never overflows.
qint64 magnitude(qint64 value)
{
    // The lowest such difference is 0 minus (2^63 - 1), whose negation still fits; only -2^63
    // itself would not.
    return value < 0 ? -value : value;
}

} // namespace

namespace SpaceChangeCardTexts {

QString metaLine(const SpaceChangeEvaluation &evaluation)
{
    // Pieces are gathered first and joined last, so an omitted one leaves no stray separator:
    // without a comparison or a baseline, two pieces and one separator remain.
    QStringList pieces;
    if (isComparison(evaluation.state))
        pieces.append(changeCardText("与上次可比扫描相比"));
    pieces.append(changeCardText("已保留 %1 条记录").arg(changeCount(evaluation.snapshotCount)));
    // Depends on the baseline time alone, not on the state, so it can appear without the
    // comparison phrase.
    if (evaluation.baselineCreatedAt)
        pieces.append(changeCardText("对比基准 %1")
                          .arg(SpaceAnalysisResultsTexts::minuteText(*evaluation.baselineCreatedAt)));
    pieces.append(changeCardText("只保存类别统计与匿名范围标识"));
    return pieces.join(QStringLiteral(" · "));
}

std::optional<Guidance> guidance(const SpaceChangeEvaluation &evaluation)
{
    const SpaceChangeUIState &state = evaluation.state;
    switch (state.kind) {
    case SpaceChangeUIState::notComparable:
        // A state that carries no reason is explained as a data anomaly, and a damaged one without
        // a kind, below, as corrupt, so the body always has an explanation to draw on.
        return Guidance{changeCardText("暂不可比较"), SpaceChangeTexts::explanation(state.reason.value_or(
                                                          SpaceChangeNotComparableReason::dataAnomaly))};
    case SpaceChangeUIState::recordingDisabled:
        return Guidance{changeCardText("记录已关闭"),
                        changeCardText("空间变化记录已关闭：本次及后续扫描不再写入，已保留的 %1 "
                                       "条记录不会被删除。重新开启后，从下一次成功扫描开始恢复记录与比较。")
                            .arg(changeCount(state.retainedCount.value_or(0)))};
    case SpaceChangeUIState::damaged:
        return Guidance{changeCardText("记录异常"), SpaceChangeTexts::explanation(state.damagedKind.value_or(
                                                        SpaceChangeDamagedKind::corrupt))};
    case SpaceChangeUIState::first:
        return Guidance{
            changeCardText("尚无与本次可比的历史记录"),
            changeCardText("本次范围组合的第一次成功扫描将作为起点记录；完成下一次同范围扫描后，这里会"
                           "显示各类别的增减。")};
    case SpaceChangeUIState::growth:
    case SpaceChangeUIState::shrink:
    case SpaceChangeUIState::noChange:
        break;
    }
    return std::nullopt;
}

QString totalText(const SpaceChangeEvaluation &evaluation)
{
    // An absent total counts as 0 and so gives the unchanged sentence.
    const qint64 delta = evaluation.totalDelta.value_or(0);
    if (delta > 0)
        return changeCardText("总量增加 %1").arg(SpaceAnalysisByteCount::text(delta));
    if (delta < 0)
        return changeCardText("总量减少 %1").arg(SpaceAnalysisByteCount::text(magnitude(delta)));
    return changeCardText("总量持平");
}

QString deltaText(const SpaceChangeCategoryDelta &delta)
{
    if (delta.delta > 0)
        return u'+' + SpaceAnalysisByteCount::text(delta.delta);
    // The sign is written as its own character, so the formatter gets the magnitude: a delta of
    // -2048 becomes the minus sign followed by the text for 2048.
    return QChar(0x2212) + SpaceAnalysisByteCount::text(magnitude(delta.delta));
}

QString deltaAccessibleValue(const SpaceChangeCategoryDelta &delta)
{
    // The three values go into a single arg() call, which fills all places in one pass; chained
    // calls would also scan the text already inserted for place markers.
    return changeCardText("%1，从 %2 到 %3")
        .arg(deltaText(delta), SpaceAnalysisByteCount::text(delta.baselineBytes),
             SpaceAnalysisByteCount::text(delta.currentBytes));
}

QStringList timePieces(const SpaceChangeEvaluation &evaluation)
{
    QStringList pieces;
    if (evaluation.currentFinishedAt)
        pieces.append(changeCardText("本次 %1").arg(
            SpaceAnalysisResultsTexts::minuteText(*evaluation.currentFinishedAt)));
    if (evaluation.baselineCreatedAt)
        pieces.append(changeCardText("对比基准 %1")
                          .arg(SpaceAnalysisResultsTexts::minuteText(*evaluation.baselineCreatedAt)));
    // Added unconditionally, so the list holds one to three pieces and is never empty.
    pieces.append(changeCardText("口径：已扫描类别的分配大小统计"));
    return pieces;
}

QString retentionSummary(qint64 snapshotCount)
{
    return changeCardText("当前已保留 %1 条").arg(changeCount(snapshotCount));
}

QString retentionAccessibleValue(qint64 snapshotCount)
{
    // The limits of 30 records and 90 days are part of the translated sentence; only the current
    // count is filled in.
    return changeCardText("最多保留最近 30 条且不超过 90 天，当前 %1 条").arg(changeCount(snapshotCount));
}

QString capacityLine(bool capacityIsUpperBound)
{
    // The chosen clause is inserted before the outer sentence's full stop, so neither variant ends
    // with one of its own.
    return changeCardText("变化数字为已扫描条目的分配大小统计差（硬链接去重后）；%1。")
        .arg(capacityIsUpperBound
                 ? changeCardText(
                       "若存在写时复制共享（reflink），实际占用可能更小（本应用不查询共享数据块），类别数字为上界口径")
                 : changeCardText("本轮未检出需要上界措辞的条目"));
}

QString placeholderLine(qint64 datalessPlaceholderCount)
{
    // Zero and negative counts both give the empty string, which stands for no line at all.
    if (datalessPlaceholderCount < 1)
        return {};
    return changeCardText("本次有 %1 个云端占位条目按当前占用计入。")
        .arg(changeCount(datalessPlaceholderCount));
}

QString controlAccessibleValue(qint64 snapshotCount)
{
    return changeCardText("%1 条本地记录").arg(changeCount(snapshotCount));
}

} // namespace SpaceChangeCardTexts
