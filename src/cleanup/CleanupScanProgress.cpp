/*
 * Supplies the progress record shown before a scan, its text translated at first call.
 */
#include "CleanupScanProgress.h"

#include <QCoreApplication>

const CleanupScanProgress &CleanupScanProgress::idle()
{
    static const CleanupScanProgress value{QCoreApplication::translate("CleanupScanProgress", "准备扫描"), 0,
                                           0, 0, 0};
    return value;
}
