#pragma once

#include "SpaceChangeEvaluation.h"

#include <QString>
#include <QStringList>

#include <optional>

// The sentences of the "空间变化" card made from an evaluation: the line under the title, the
// guidance of a state without numbers, the total and category changes, the time row and the
// numbers inside the detail blocks. Bytes as the space pages write them, counts in the locale's
// grouped format, times as "yyyy-MM-dd HH:mm". Pure; any thread.
namespace SpaceChangeCardTexts {

struct Guidance
{
    QString title;
    QString body;
};

// "与上次可比扫描相比" (only for a comparison), the retained count, the baseline's time (when
// there is one) and the privacy reminder, joined with " · ".
QString metaLine(const SpaceChangeEvaluation &evaluation);
// The block shown instead of numbers; none for growth, shrink and no change.
std::optional<Guidance> guidance(const SpaceChangeEvaluation &evaluation);

// "总量持平", "总量增加 <bytes>" or "总量减少 <bytes>".
QString totalText(const SpaceChangeEvaluation &evaluation);
// "+<bytes>" or "−<bytes>" (U+2212); spoken with the baseline and current sizes.
QString deltaText(const SpaceChangeCategoryDelta &delta);
QString deltaAccessibleValue(const SpaceChangeCategoryDelta &delta);

// The current time, the baseline's time (each when known) and the counting basis.
QStringList timePieces(const SpaceChangeEvaluation &evaluation);

QString retentionSummary(qint64 snapshotCount);
QString retentionAccessibleValue(qint64 snapshotCount);
// The first precision line, worded for an upper-bound capacity or not.
QString capacityLine(bool capacityIsUpperBound);
// Empty without cloud placeholders.
QString placeholderLine(qint64 datalessPlaceholderCount);
QString controlAccessibleValue(qint64 snapshotCount);

} // namespace SpaceChangeCardTexts
