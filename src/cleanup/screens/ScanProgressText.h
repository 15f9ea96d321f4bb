#pragma once

#include "CleanupScanProgress.h"

#include <QString>
#include <QVariantMap>

// What the scan progress card shows of one progress record: how far through the fixed locations the
// scan is, the stage line that counts the location in progress without ever passing the total, and
// the two figures. Pure; any thread.
namespace ScanProgressText {

// completed ÷ total, at most 1; 0 before the first location is counted.
double fraction(const CleanupScanProgress &progress);
// The fraction in whole percent, truncated.
int percent(const CleanupScanProgress &progress);
// "正在准备" before the first location is counted, else "第 n / total 项".
QString stageText(const CleanupScanProgress &progress);
// {fraction, percent, percentText, stageText, inspectedText, candidateBytesText, currentLocation}.
QVariantMap value(const CleanupScanProgress &progress);
// The same record as the view model publishes it to QML.
CleanupScanProgress fromMap(const QVariantMap &map);

} // namespace ScanProgressText
