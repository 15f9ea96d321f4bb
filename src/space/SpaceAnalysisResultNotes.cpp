/*
 * Builds the result notes from a scan outcome, the large-file rule and the ignore count. The
 * outcome may be null, in which case a default deduplication summary takes the place of its own.
 * exclusionNote() collects whole sentences in a list and joins them at the end, taking in
 * placeholderNote() as one of them.
 */
#include "SpaceAnalysisResultNotes.h"

#include "DisplayNumber.h"
#include "SpaceAnalysisByteCount.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// These are free functions without a class's tr(), so the translation context is named here; when
// no translation is found, the sentence comes back as written.
QString spaceNoteText(const char *sentence)
{
    return QCoreApplication::translate("SpaceAnalysisResultNotes", sentence);
}

} // namespace

namespace SpaceAnalysisResultNotes {

QString precisionNote(const SpaceAnalysisScanOutcome *outcome)
{
    return outcome ? outcome->deduplication().precisionNote()
                   : SpaceAnalysisDeduplicationSummary{}.precisionNote();
}

std::optional<QString> placeholderNote(const SpaceAnalysisDeduplicationSummary &deduplication)
{
    if (deduplication.datalessPlaceholderCount < 1)
        return std::nullopt;
    // Both values go into one arg() call, which fills the two places in a single pass, so the
    // first value is not searched for place markers.
    return spaceNoteText("%1 个云端占位条目尚未下载：当前不占用空间，逻辑大小合计 %2，下载后会占用更多空间")
        .arg(DisplayNumber::groupedInteger(deduplication.datalessPlaceholderCount),
             SpaceAnalysisByteCount::text(deduplication.datalessLogicalBytes));
}

QString exclusionNote(const SpaceAnalysisLargeFileRule &rule, qsizetype excludedByIgnoreCount,
                      const SpaceAnalysisScanOutcome *outcome)
{
    // The threshold sentence is always present, so the joined text is never empty and needs no
    // leading separator.
    QStringList sentences{
        spaceNoteText("大文件阈值 %1").arg(SpaceAnalysisByteCount::text(rule.minimumBytes))};
    if (excludedByIgnoreCount != 0)
        sentences.append(spaceNoteText("已按忽略列表排除 %1 项").arg(QString::number(excludedByIgnoreCount)));
    if (outcome) {
        const SpaceAnalysisScanSummary &summary = outcome->summary();
        if (summary.unreadableDirectoryCount >= 1) {
            sentences.append(spaceNoteText("%1 个目录不可读，容量为不完整统计")
                                 .arg(QString::number(summary.unreadableDirectoryCount)));
        }
        if (summary.skippedSymbolicLinkCount >= 1) {
            sentences.append(spaceNoteText("跳过 %1 个符号链接（不跟随目标）")
                                 .arg(QString::number(summary.skippedSymbolicLinkCount)));
        }
        if (summary.cancelled)
            sentences.append(spaceNoteText("本次扫描已取消，以下为部分数据"));
    }
    // This stays outside the outcome check above so that the sentences below follow one path with
    // and without an outcome.
    const SpaceAnalysisDeduplicationSummary deduplication =
        outcome ? outcome->deduplication() : SpaceAnalysisDeduplicationSummary{};
    if (const std::optional<QString> hardLinks = deduplication.hardLinkNote())
        sentences.append(*hardLinks);
    if (const std::optional<QString> placeholders = placeholderNote(deduplication))
        sentences.append(*placeholders);
    if (deduplication.crossDeviceGroupCount >= 1) {
        sentences.append(spaceNoteText("跨设备同号 inode %1 例，未合并计算")
                             .arg(DisplayNumber::groupedInteger(deduplication.crossDeviceGroupCount)));
    }
    return sentences.join(QStringLiteral(" · "));
}

} // namespace SpaceAnalysisResultNotes
