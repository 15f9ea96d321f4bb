/*
 * Keeps the idle text as translated at the first call; a later translator change leaves it
 * unchanged.
 */
#include "ApplicationScanProgress.h"

#include <QCoreApplication>

const ApplicationScanProgress &ApplicationScanProgress::idle()
{
    static const ApplicationScanProgress value{
        QCoreApplication::translate("ApplicationScanProgress", "准备扫描应用"), 0, 0};
    return value;
}
