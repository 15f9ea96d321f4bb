/*
 * Formats the running counts of a cleanup for its progress card, without keeping anything between
 * calls.
 */
#include "CleanupProgressText.h"

#include "ByteCountFormatter.h"
#include "CompletedFraction.h"
#include "DisplayNumber.h"

#include <QCoreApplication>

CleanupProgressText CleanupProgressText::of(qint64 completedCount, qint64 totalCount, qint64 movedBytes,
                                            qint64 failureCount)
{
    CleanupProgressText text;
    text.countLine = QCoreApplication::translate("CleanupProgressCard", "已处理 %1 / %2 个文件")
                         .arg(DisplayNumber::groupedInteger(completedCount), DisplayNumber::groupedInteger(totalCount));
    // Fraction and percentage come from one computed value, so the bar and its label rest on the
    // same counts.
    const CompletedFraction done = CompletedFraction::of(completedCount, totalCount);
    text.fraction = done.fraction;
    // The second percent sign has no digit after it, so arg() leaves it as literal text.
    text.percentText = QStringLiteral("%1%").arg(done.percent);
    text.movedBytesText = ByteCountFormatter::gigabytesAndTerabytes().string(movedBytes);
    text.failureCountText = DisplayNumber::groupedInteger(failureCount);
    return text;
}
