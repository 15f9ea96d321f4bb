#pragma once

#include "SpaceAnalysisScanProgress.h"

#include <functional>

// Receives the progress reports of a space-analysis scan on the scanner's thread, in order. The scan
// does not wait for the receiver to act on a report: a handler posts it (to the UI thread) and
// returns at once, so a busy window never slows the scan.
using SpaceAnalysisScanProgressHandler = std::function<void(const SpaceAnalysisScanProgress &)>;
