/*
 * Condenses the results model's current outcome into a small value and words it as one translated
 * sentence. Without an outcome the digest stays at its defaults, and the note checks hasResult
 * before quoting figures.
 */
#include "SpaceAnalysisLink.h"

#include "DisplayNumber.h"
#include "SaturatingSum.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SystemHealthFormatters.h"

#include <QCoreApplication>

QString SpaceAnalysisLink::note() const
{
    if (!hasResult)
        return QCoreApplication::translate("SpaceAnalysisLink", "尚未进行空间分析，无法给出可清理估计。");
    // The two-argument arg() fills both places in one pass, so inserted text is not searched for
    // place markers.
    return QCoreApplication::translate("SpaceAnalysisLink", "最近一次空间分析统计到的大文件 %1 项，合计 %2。")
        .arg(DisplayNumber::groupedInteger(largeFileCount), SystemHealthFormatters::bytes(largeFileBytes));
}

SpaceAnalysisLink SpaceAnalysisLink::from(const SpaceAnalysisResultsViewModel &results)
{
    const SpaceAnalysisSharedOutcome &outcome = results.outcome();
    if (!outcome)
        return none();
    const QList<SpaceAnalysisEntry> largeFiles = results.largeFiles();
    SpaceAnalysisLink link;
    link.hasResult = true;
    link.scannedTotalBytes = outcome->summary().scannedTotalBytes;
    link.largeFileCount = largeFiles.size();
    // Added through SaturatingSum because overflowing a signed qint64 with a plain + is undefined.
    for (const SpaceAnalysisEntry &file : largeFiles)
        link.largeFileBytes = SaturatingSum::add(link.largeFileBytes, file.allocatedBytes);
    link.finishedAt = outcome->summary().finishedAt;
    return link;
}
