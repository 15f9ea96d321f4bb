/*
 * Turns capacity slices, tree rows, large files and selections into the sentences the results view
 * shows or speaks. Each sentence is a translatable pattern that is looked up first and filled in
 * afterwards, so a translation can put the placeholders in another order. The functions keep no
 * results between calls; the byte, percentage and count formatters are shared, so the same value
 * reads alike in every sentence here.
 */
#include "SpaceAnalysisResultsTexts.h"

#include "DisplayNumber.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisPercentageText.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

QString resultsText(const char *sentence)
{
    return QCoreApplication::translate("SpaceAnalysisResultsView", sentence);
}

QString listSeparator()
{
    return resultsText("，");
}

} // namespace

namespace SpaceAnalysisResultsTexts {

QString capacityTextAlternative(const QList<SpaceAnalysisCapacitySegment> &segments)
{
    QStringList parts;
    parts.reserve(segments.size());
    // Without slices nothing is added and the joined text is empty.
    for (const SpaceAnalysisCapacitySegment &segment : segments)
        parts.append(segment.displayName + u' ' + SpaceAnalysisPercentageText::text(segment.fraction));
    return parts.join(listSeparator());
}

QString capacityLegendValue(const SpaceAnalysisCapacitySegment &segment)
{
    // Both values go into one arg call, so a "%2" inside the first could not be taken for the
    // second placeholder.
    return resultsText("%1，占已统计总量 %2")
        .arg(SpaceAnalysisByteCount::text(segment.bytes),
             SpaceAnalysisPercentageText::text(segment.fraction));
}

QString treeRowValue(const SpaceAnalysisTreeNode &node)
{
    return resultsText("%1，累计 %2，直属文件 %3 项，子目录 %4 个")
        .arg(node.isReadable ? resultsText("可读") : resultsText("不可读"),
             SpaceAnalysisByteCount::text(node.totalBytes), DisplayNumber::groupedInteger(node.fileCount),
             DisplayNumber::groupedInteger(node.childDirectoryCount));
}

QString minuteText(const QDateTime &time)
{
    static const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm");
    // The conversion comes before formatting: 23:30 UTC reads as 07:30 on the next day in a UTC+8
    // zone.
    return QLocale().toString(time.toLocalTime(), pattern);
}

QString modifiedText(const std::optional<QDateTime> &modifiedAt)
{
    // A missing time and an invalid one get the same sentence.
    if (!modifiedAt || !modifiedAt->isValid())
        return resultsText("修改时间不可得");
    return minuteText(*modifiedAt);
}

QString largeFileAccessibilityValue(const SpaceAnalysisEntry &entry)
{
    QStringList parts{SpaceAnalysisByteCount::text(entry.allocatedBytes)};
    if (entry.isDatalessPlaceholder) {
        parts.append(resultsText("云端占位未下载；逻辑大小 %1，下载后会占用更多空间")
                         .arg(SpaceAnalysisByteCount::text(entry.logicalBytes)));
    }
    if (entry.linkGroupID)
        parts.append(resultsText("硬链接共享：与另一路径共享同一物理文件，容量只计一次"));
    // The path is the last thing filled into this text, so a "%1" within a file name stays as it
    // is.
    parts.append(resultsText("路径 %1").arg(entry.path));
    const bool dated = entry.modifiedAt && entry.modifiedAt->isValid();
    // The sentence for a missing time already says "修改时间", so it goes in without the prefix, which
    // would otherwise appear twice.
    parts.append(dated ? resultsText("修改时间 %1").arg(modifiedText(entry.modifiedAt))
                       : modifiedText(std::nullopt));
    return parts.join(listSeparator());
}

QString largeFileSummary(const SpaceAnalysisDisplaySelection &selection)
{
    const QString summary = resultsText("当前筛选下：%1 项 · 合计 %2")
                                .arg(DisplayNumber::groupedInteger(selection.count),
                                     SpaceAnalysisByteCount::text(selection.totalBytes));
    // The marker follows the selection's own flag, not a comparison of counts, so it also shows
    // when the filter leaves the list unchanged.
    return selection.isTypeFiltered ? summary + resultsText("（已按类型筛选）") : summary;
}

} // namespace SpaceAnalysisResultsTexts
