#pragma once

#include "CleanupCandidateDetail.h"

#include <QVariantMap>

// Everything the candidate inspector shows for one highlighted candidate: the detail's values, plus
// whether the candidate is ticked ("已勾选清理") or only viewed ("仅查看，未勾选"), the look of the
// coverage badge and the four issue figures with grouped digits. Pure; UI thread (translated texts).
namespace CandidateInspectorContent {

// Keys besides those of CleanupCandidateDetail::toVariantMap(): selectionText, selectionSymbol,
// selectionTone, coverageBadgeSymbol, coverageBadgeTone and, with a coverage record, issueMetrics
// ([{title, value}] in display order).
QVariantMap make(const CleanupCandidateDetail &detail, bool isSelectedForCleanup);

} // namespace CandidateInspectorContent
