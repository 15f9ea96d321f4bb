/*
 * Derives the progress card's figures from one scan record. The percentage is taken from the
 * clamped fraction, so the bar and its label cannot disagree, and a record without a total reads
 * as still preparing.
 */
#include "ScanProgressText.h"

#include "ByteCountFormatter.h"
#include "DisplayNumber.h"

#include <QCoreApplication>

#include <algorithm>

namespace ScanProgressText {

double fraction(const CleanupScanProgress &progress)
{
    // Guards the division below against a zero total.
    if (progress.totalLocations < 1)
        return 0;
    const double ratio = double(progress.completedLocations) / double(progress.totalLocations);
    return std::clamp(ratio, 0.0, 1.0);
}

int percent(const CleanupScanProgress &progress)
{
    // The cast drops the remainder: 2 of 3 locations gives 66, and 100 appears only when the
    // fraction reaches 1.
    return int(fraction(progress) * 100);
}

QString stageText(const CleanupScanProgress &progress)
{
    if (progress.totalLocations < 1)
        return QCoreApplication::translate("ScanProgressCard", "正在准备");
    // The location in progress is one past the completed ones: 1 of 4 done shows 2. With 4 of 4
    // done the clamp holds it at 4. The early return above keeps the upper bound at 1 or more, as
    // clamp requires.
    const int current = std::clamp(progress.completedLocations + 1, 1, progress.totalLocations);
    return QCoreApplication::translate("ScanProgressCard", "第 %1 / %2 项")
        .arg(DisplayNumber::groupedInteger(current), DisplayNumber::groupedInteger(progress.totalLocations));
}

QVariantMap value(const CleanupScanProgress &progress)
{
    return {
        {QStringLiteral("fraction"), fraction(progress)},
        {QStringLiteral("percent"), percent(progress)},
        {QStringLiteral("percentText"), QString(QString::number(percent(progress)) + u'%')},
        {QStringLiteral("stageText"), stageText(progress)},
        {QStringLiteral("inspectedText"), DisplayNumber::groupedInteger(progress.inspectedFileCount)},
        {QStringLiteral("candidateBytesText"),
         ByteCountFormatter::gigabytesAndTerabytes().string(progress.candidateBytes)},
        {QStringLiteral("currentLocation"), progress.currentLocation},
    };
}

CleanupScanProgress fromMap(const QVariantMap &map)
{
    // Values are passed by position, so their order must match the record's. A missing key yields
    // an empty string or 0, so an empty map reads as preparing.
    return {map.value(QStringLiteral("currentLocation")).toString(),
            map.value(QStringLiteral("completedLocations")).toInt(),
            map.value(QStringLiteral("totalLocations")).toInt(),
            map.value(QStringLiteral("inspectedFileCount")).toLongLong(),
            map.value(QStringLiteral("candidateBytes")).toLongLong()};
}

} // namespace ScanProgressText
