/*
 * Builds the two sentences that tell a reader how to take the counted total. The precision note is
 * there in either case and picks its wording from one flag; the hard-link note exists only when a
 * group was met, so callers must handle its absence.
 */
#include "SpaceAnalysisDeduplicationSummary.h"

#include "DisplayNumber.h"
#include "SpaceAnalysisByteCount.h"

#include <QCoreApplication>

QString SpaceAnalysisDeduplicationSummary::precisionNote() const
{
    if (capacityIsUpperBound) {
        return QCoreApplication::translate("SpaceAnalysisDeduplicationSummary",
                                           "分配大小之和；若存在写时复制共享（reflink），实际占用可能更小（本应用不查询共享数据块）");
    }
    return QCoreApplication::translate("SpaceAnalysisDeduplicationSummary", "分配大小之和");
}

std::optional<QString> SpaceAnalysisDeduplicationSummary::hardLinkNote() const
{
    if (hardLinkGroupCount < 1)
        return std::nullopt;
    return QCoreApplication::translate("SpaceAnalysisDeduplicationSummary", "已按硬链接去重：%1 组、%2 个重复成员，少计 %3")
        .arg(DisplayNumber::groupedInteger(hardLinkGroupCount), DisplayNumber::groupedInteger(hardLinkMemberCount),
             SpaceAnalysisByteCount::text(deduplicatedBytes));
}
