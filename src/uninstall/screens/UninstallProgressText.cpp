/*
 * Converts one progress value into the strings and bar fraction of the progress card, in a single
 * pass with no state kept.
 */
#include "UninstallProgressText.h"

#include "CompletedFraction.h"
#include "UninstallScreenNumbers.h"

#include <QCoreApplication>

UninstallProgressText UninstallProgressText::of(const UninstallProgress &progress)
{
    UninstallProgressText text;
    text.countLine = QCoreApplication::translate("UninstallProgressCard", "已处理 %1 / %2 项")
                         .arg(UninstallScreenNumbers::count(progress.completedCount),
                              UninstallScreenNumbers::count(progress.totalCount));
    // Bar and percentage come from one calculation, so they describe the same progress.
    const CompletedFraction done = CompletedFraction::of(progress.completedCount, progress.totalCount);
    text.fraction = done.fraction;
    // The last "%" has no digit after it, so arg() leaves it as a literal sign.
    text.percentText = QStringLiteral("%1%").arg(done.percent);
    text.movedBytesText = UninstallScreenNumbers::byteCount(progress.movedBytes);
    text.failureCountText = UninstallScreenNumbers::count(progress.failureCount);
    return text;
}
