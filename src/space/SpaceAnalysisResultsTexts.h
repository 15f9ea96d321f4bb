#pragma once

#include "SpaceAnalysisCapacitySegment.h"
#include "SpaceAnalysisDisplaySelection.h"
#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisTreeNode.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The sentences of the results view that are made from values: the capacity bar's text alternative
// and legend values, a tree row's spoken value, a large file's time and spoken value, and the
// large-file summary line. Counts in the locale's grouped format, bytes as the space pages write
// them. Pure; any thread.
namespace SpaceAnalysisResultsTexts {

// "name percentage" per slice, in order, joined with "，".
QString capacityTextAlternative(const QList<SpaceAnalysisCapacitySegment> &segments);
// "<bytes>，占已统计总量 <percentage>".
QString capacityLegendValue(const SpaceAnalysisCapacitySegment &segment);

// "可读"/"不可读", the total, the files directly inside and the child directories.
QString treeRowValue(const SpaceAnalysisTreeNode &node);

// The local time as "yyyy-MM-dd HH:mm", as every space-analysis card writes a time.
QString minuteText(const QDateTime &time);
// The local time as "yyyy-MM-dd HH:mm", or "修改时间不可得" without one.
QString modifiedText(const std::optional<QDateTime> &modifiedAt);
// Size, placeholder note, hard-link note, path and time, those that apply, joined with "，".
QString largeFileAccessibilityValue(const SpaceAnalysisEntry &entry);
// "当前筛选下：N 项 · 合计 <bytes>", marked when a type filter is in force.
QString largeFileSummary(const SpaceAnalysisDisplaySelection &selection);

} // namespace SpaceAnalysisResultsTexts
