/*
 * Each scan stays pending in the call list, its promise shared with the returned future, until the
 * test finishes it by its index there.
 */
#include "SpaceAnalysisGatedScanner.h"

QFuture<SpaceAnalysisSharedOutcome> SpaceAnalysisGatedScanner::scan(QList<SpaceAnalysisScope> scopes,
                                                                    CancellationToken cancellation,
                                                                    SpaceAnalysisScanProgressHandler progress)
{
    auto answer = std::make_shared<QPromise<SpaceAnalysisSharedOutcome>>();
    answer->start();
    calls.push_back({std::move(scopes), std::move(cancellation), std::move(progress), answer});
    return answer->future();
}

void SpaceAnalysisGatedScanner::finish(qsizetype call, SpaceAnalysisSharedOutcome outcome)
{
    // The index is not checked: it must be that of a scan already started, counted from 0.
    Call &called = calls[std::size_t(call)];
    if (called.answer->future().isFinished())
        return;
    called.answer->addResult(std::move(outcome));
    called.answer->finish();
}
