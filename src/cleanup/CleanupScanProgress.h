#pragma once

#include <QString>
#include <QtGlobal>

// What the cleanup screen shows while a scan runs: the location being walked (or a status text),
// how many locations are done out of how many, the regular files inspected so far and the allocated
// bytes of the candidates found so far, both over the whole run. Plain value, any thread.
struct CleanupScanProgress
{
    QString currentLocation;
    int completedLocations = 0;
    int totalLocations = 0;
    qint64 inspectedFileCount = 0;
    qint64 candidateBytes = 0;

    // "准备扫描" with every count 0; built once, on first use.
    static const CleanupScanProgress &idle();

    bool operator==(const CleanupScanProgress &) const = default;
};
