#include "UninstallProgressText.h"

#include "ByteCountFormatter.h"
#include "CompletedFraction.h"
#include "DisplayNumber.h"

#include <QCoreApplication>

UninstallProgressText UninstallProgressText::of(const UninstallProgress &progress)
{
    UninstallProgressText text;
    text.countLine = QCoreApplication::translate("UninstallProgressCard", "已处理 %1 / %2 项")
                         .arg(DisplayNumber::groupedInteger(progress.completedCount),
                              DisplayNumber::groupedInteger(progress.totalCount));
    const CompletedFraction done = CompletedFraction::of(progress.completedCount, progress.totalCount);
    text.fraction = done.fraction;
    text.percentText = QStringLiteral("%1%").arg(done.percent);
    text.movedBytesText = ByteCountFormatter::gigabytesAndTerabytes().string(progress.movedBytes);
    text.failureCountText = DisplayNumber::groupedInteger(progress.failureCount);
    return text;
}
