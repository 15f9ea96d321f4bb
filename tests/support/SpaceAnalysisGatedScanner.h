#pragma once

#include "SpaceAnalysisScanning.h"

#include <QFuture>
#include <QPromise>

#include <memory>
#include <vector>

// A space-analysis scanner that answers on command and records its calls: the scopes, the
// cancellation and the progress handler of each, so a test can report and finish any scan at any
// moment. UI thread only.
class SpaceAnalysisGatedScanner final : public SpaceAnalysisScanning
{
public:
    struct Call
    {
        QList<SpaceAnalysisScope> scopes;
        CancellationToken cancellation;
        SpaceAnalysisScanProgressHandler progress;
        std::shared_ptr<QPromise<SpaceAnalysisSharedOutcome>> answer;
    };

    QFuture<SpaceAnalysisSharedOutcome> scan(QList<SpaceAnalysisScope> scopes, CancellationToken cancellation,
                                             SpaceAnalysisScanProgressHandler progress) override;

    // Answers call `call` with `outcome`; nothing when it was answered already.
    void finish(qsizetype call, SpaceAnalysisSharedOutcome outcome);

    std::vector<Call> calls;
};
