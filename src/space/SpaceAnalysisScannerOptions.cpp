/*
 * Turns the machine's ideal thread count into a worker count: 16 becomes 8, 4 stays 4.
 */
#include "SpaceAnalysisScannerOptions.h"

#include <QThread>

#include <algorithm>

int SpaceAnalysisScannerOptions::defaultWorkerCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}
