/*
 * Turns one location's scan result and three counts into the texts, symbols and flags of its
 * result card. The tick state is settled first, and the symbol, tint, label and press request all
 * follow from it. The map for QML is built on top of that reading, adding the location's own
 * fields and a short list of files. Nothing is kept between calls, so a changed selection or
 * ignore list shows only once the row is built again with new counts.
 */
#include "CleanupResultRowText.h"

#include "ByteCountFormatter.h"
#include "CoverageStatusBadgeText.h"
#include "DisplayNumber.h"
#include "FileCandidateRowText.h"
#include "StoredWords.h"

#include <QCoreApplication>
#include <QVariantList>

namespace {

QString trCleanupResultRow(const char *text)
{
    // The context string is part of the translation lookup key. Text without a matching entry
    // comes back as the Chinese source.
    return QCoreApplication::translate("CleanupResultRow", text);
}

QString tickStateName(CleanupResultRowText::TickState state)
{
    switch (state) {
    case CleanupResultRowText::TickState::none:
        return QStringLiteral("none");
    case CleanupResultRowText::TickState::some:
        return QStringLiteral("some");
    case CleanupResultRowText::TickState::all:
        return QStringLiteral("all");
    }
    // Reached only by a value outside the enumerators; it reads as unticked.
    return QStringLiteral("none");
}

} // namespace

CleanupResultRowText CleanupResultRowText::of(const CleanupScanResult &result, int selectedCount, int visibleCount,
                                              int ignoredCount)
{
    CleanupResultRowText text;
    // The visible count is tested first so that a location with nothing visible, 0 of 0, reads as
    // unticked rather than fully ticked. With 12 visible, 12 selected gives all, 0 gives none and
    // 5 gives some.
    if (visibleCount > 0 && selectedCount == visibleCount)
        text.tickState = TickState::all;
    else if (selectedCount == 0)
        text.tickState = TickState::none;
    else
        text.tickState = TickState::some;

    switch (text.tickState) {
    case TickState::none:
        text.tickSymbol = QStringLiteral("square");
        text.tickTone = QStringLiteral("secondaryText");
        break;
    case TickState::some:
        text.tickSymbol = QStringLiteral("minus.square.fill");
        text.tickTone = QStringLiteral("accent");
        break;
    case TickState::all:
        text.tickSymbol = QStringLiteral("checkmark.square.fill");
        text.tickTone = QStringLiteral("accent");
        break;
    }
    const bool allTicked = text.tickState == TickState::all;
    text.tickAccessibleLabel = (allTicked ? trCleanupResultRow("取消选择 ") : trCleanupResultRow("选择 ")) + result.name;
    // A partly ticked box asks for everything to be ticked, so only a full box clears the
    // selection on a press.
    text.tickRequest = !allTicked;
    text.canTick = visibleCount > 0;
    text.canReview = visibleCount > 0;
    text.sizeText = ByteCountFormatter::gigabytesAndTerabytes().string(result.totalBytes);
    // Both numbers go through one arg() call, which fills the two places in a single pass.
    text.counterText = trCleanupResultRow("已选 %1 / 可见 %2")
                           .arg(DisplayNumber::groupedInteger(selectedCount), DisplayNumber::groupedInteger(visibleCount));
    if (ignoredCount >= 1) {
        text.ignoredText = trCleanupResultRow("精确忽略 %1 项 · 原始候选 %2")
                               .arg(DisplayNumber::groupedInteger(ignoredCount),
                                    DisplayNumber::groupedInteger(result.fileCount));
    }
    // This looks at the raw candidates, not the visible count, so a location whose candidates are
    // all ignored can still be opened although its box cannot be ticked.
    text.hasDetail = !result.candidates.isEmpty() || !result.accessIssues().isEmpty();
    // An empty optional also differs from completed, so a location without any status gets a badge
    // too.
    if (const std::optional<CoverageStatus> status = result.coverageStatus(); status != CoverageStatus::completed) {
        const CoverageStatusBadgeText badge = CoverageStatusBadgeText::of(status);
        text.coverageTitle = badge.title;
        text.coverageExplanation = badge.explanation;
        text.coverageSymbol = badge.symbol;
        text.coverageTone = badge.tone;
    }
    return text;
}

QVariantMap CleanupResultRowText::value(const CleanupScanResult &result, int selectedCount, int visibleCount,
                                        int ignoredCount)
{
    const CleanupResultRowText text = of(result, selectedCount, visibleCount, ignoredCount);
    QVariantList largestFiles;
    // first() must not be asked for more than the list holds, hence the minimum: 3 candidates give
    // 3 rows, 40 give 5. No sorting happens here, so the candidates must already come largest
    // first.
    for (const CleanupFileCandidate &candidate : result.candidates.first(
             std::min(result.candidates.size(), largestFileLimit)))
        largestFiles.append(FileCandidateRowText::rowValue(candidate));
    return {
        {QStringLiteral("id"), result.id},
        {QStringLiteral("name"), result.name},
        {QStringLiteral("description"), result.description},
        {QStringLiteral("sourcePath"), result.sourcePath},
        {QStringLiteral("risk"), storedForm(result.risk)},
        {QStringLiteral("tickState"), tickStateName(text.tickState)},
        {QStringLiteral("tickSymbol"), text.tickSymbol},
        {QStringLiteral("tickTone"), text.tickTone},
        {QStringLiteral("tickAccessibleLabel"), text.tickAccessibleLabel},
        {QStringLiteral("tickRequest"), text.tickRequest},
        {QStringLiteral("canTick"), text.canTick},
        {QStringLiteral("canReview"), text.canReview},
        {QStringLiteral("sizeText"), text.sizeText},
        {QStringLiteral("counterText"), text.counterText},
        {QStringLiteral("ignoredText"), text.ignoredText},
        {QStringLiteral("hasDetail"), text.hasDetail},
        {QStringLiteral("coverageTitle"), text.coverageTitle},
        {QStringLiteral("coverageExplanation"), text.coverageExplanation},
        {QStringLiteral("coverageSymbol"), text.coverageSymbol},
        {QStringLiteral("coverageTone"), text.coverageTone},
        {QStringLiteral("largestFiles"), largestFiles},
        {QStringLiteral("accessIssues"), result.accessIssues()},
    };
}
