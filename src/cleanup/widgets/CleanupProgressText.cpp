#include "CleanupProgressText.h"

#include "ByteCountFormatter.h"
#include "DisplayNumber.h"

#include <QCoreApplication>

#include <algorithm>

CleanupProgressText CleanupProgressText::of(qint64 completedCount, qint64 totalCount, qint64 movedBytes,
                                            qint64 failureCount)
{
    CleanupProgressText text;
    text.countLine = QCoreApplication::translate("CleanupProgressCard", "已处理 %1 / %2 个文件")
                         .arg(DisplayNumber::groupedInteger(completedCount), DisplayNumber::groupedInteger(totalCount));
    qint64 percent = 0;
    if (totalCount >= 1) {
        text.fraction = std::clamp(double(completedCount) / double(totalCount), 0.0, 1.0);
        // Integer arithmetic, so that 1 of 3 gives 33 and 3 of 3 gives 100 without rounding drift.
        percent = std::clamp<qint64>(completedCount, 0, totalCount) * 100 / totalCount;
    }
    text.percentText = QStringLiteral("%1%").arg(percent);
    text.movedBytesText = ByteCountFormatter::gigabytesAndTerabytes().string(movedBytes);
    text.failureCountText = DisplayNumber::groupedInteger(failureCount);
    return text;
}
