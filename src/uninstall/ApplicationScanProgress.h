#pragma once

#include <QString>

// What the uninstaller shows while the application scan runs: the folder or bundle at hand (or a
// status text), how many bundles discovery has found and how many applications are measured so far.
// Plain value, any thread.
struct ApplicationScanProgress
{
    QString currentPath;
    int discoveredCount = 0;
    int measuredCount = 0;

    // "准备扫描应用" with both counts 0: the value before any scan. Built once, on first use.
    static const ApplicationScanProgress &idle();

    bool operator==(const ApplicationScanProgress &) const = default;
};
