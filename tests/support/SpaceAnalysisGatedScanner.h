#pragma once

#include "SpaceAnalysisScanning.h"

#include <QFuture>
#include <QPromise>

#include <memory>
#include <vector>

// A space-analysis scanner that answers on command and records its calls: the scopes, the
// cancellation and the progress handler of each, so a test can report and finish any scan at any
// moment. UI thread.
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
                                             SpaceAnalysisScanProgressHandler progress) override
    {
        auto answer = std::make_shared<QPromise<SpaceAnalysisSharedOutcome>>();
        answer->start();
        calls.push_back({std::move(scopes), std::move(cancellation), std::move(progress), answer});
        return answer->future();
    }

    // Answers the call with the outcome; a call already answered stays as it was.
    void finish(qsizetype call, SpaceAnalysisSharedOutcome outcome)
    {
        Call &called = calls[std::size_t(call)];
        if (called.answer->future().isFinished())
            return;
        called.answer->addResult(std::move(outcome));
        called.answer->finish();
    }

    std::vector<Call> calls;
};
