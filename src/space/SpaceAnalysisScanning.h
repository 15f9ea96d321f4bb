#pragma once

#include "CancellationToken.h"
#include "SpaceAnalysisScanOutcome.h"
#include "SpaceAnalysisScanProgressHandler.h"
#include "SpaceAnalysisScope.h"

#include <QFuture>
#include <QList>

// The space-analysis scan as the results model holds it: validated scopes in, progress out while it
// runs, one outcome back, never a failure. Cancelling the token stops the walk at its next look and
// the outcome returned holds what was recorded, marked cancelled.
class SpaceAnalysisScanning
{
public:
    virtual ~SpaceAnalysisScanning() = default;

    virtual QFuture<SpaceAnalysisSharedOutcome> scan(QList<SpaceAnalysisScope> scopes, CancellationToken cancellation,
                                                     SpaceAnalysisScanProgressHandler progress) = 0;
};
