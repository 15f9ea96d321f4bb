/*
 * Supplies the progress record shown before a run, its text translated at first call.
 */
#include "CleanupExecutionProgress.h"

#include <QCoreApplication>

const CleanupExecutionProgress &CleanupExecutionProgress::idle()
{
    static const CleanupExecutionProgress value{
        QCoreApplication::translate("CleanupExecutionProgress", "准备清理"), 0, 0, 0, 0};
    return value;
}
