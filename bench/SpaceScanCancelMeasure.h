#pragma once

#include <QString>

// The space-analysis scanner cancelled inside one folder of 300,000 entries: the time from the cancel
// to the scan's end. Part of the space-scan benchmark (see bench/README.md).
namespace SpaceScanCancelMeasure {

// Builds the folder at `folder` unless it exists, scans it whole once, then five times cancels a scan
// of it a third of the way through and measures until the scan has returned. Prints the figures and
// whether the aim (at most 100 ms) is met; returns whether it is.
bool run(const QString &folder);

} // namespace SpaceScanCancelMeasure
