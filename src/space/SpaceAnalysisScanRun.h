#pragma once

#include "CancellationToken.h"
#include "SpaceAnalysisScanOutcome.h"
#include "SpaceAnalysisScanProgressHandler.h"
#include "SpaceAnalysisScannerOptions.h"
#include "SpaceAnalysisScope.h"

#include <QList>

// One space-analysis scan, run to its end on the calling thread (with the listing workers the
// options allow): walks the scopes in order, counts each hard-linked file once over all of them,
// reports progress and returns the outcome; a cancelled scan returns what it recorded, marked
// cancelled. Never fails: every problem on disk becomes a count in the outcome. Only reads.
namespace SpaceAnalysisScanRun {

SpaceAnalysisSharedOutcome run(const QList<SpaceAnalysisScope> &scopes, const SpaceAnalysisScannerOptions &options,
                               const CancellationToken &cancellation, const SpaceAnalysisScanProgressHandler &progress);

} // namespace SpaceAnalysisScanRun
