/*
 * Formats the ticked and visible counts as one translated line; the search count plays no part.
 */
#include "ReviewSelectionSummary.h"

#include "DisplayNumber.h"

#include <QCoreApplication>

QString ReviewSelectionSummary::counterText() const
{
    return QCoreApplication::translate("CandidateReviewSheet", "已选 %1 / 可见 %2")
        .arg(DisplayNumber::groupedInteger(selected), DisplayNumber::groupedInteger(visible));
}
