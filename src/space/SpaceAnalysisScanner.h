#pragma once

#include "SerialExecutor.h"
#include "SpaceAnalysisScanning.h"
#include "SpaceAnalysisScannerOptions.h"

// Measures how much space the chosen scopes take, read-only: allocated blocks rather than lengths,
// each hard-linked file once per scan, packages as single items, links recorded and never followed,
// and a directory tree whose totals add up (see SpaceAnalysisScanRun). It reports at the start of
// each scope, at most once per progressMinimumInterval inside one, at a scope's end when that
// interval has passed, and once at the very end ("扫描完成" or "已取消").
//
// Built once by the application and held by the space-analysis results model. A serialised object:
// scans run one at a time on its own thread, each with its own hard-link ledger; the destructor
// waits for a running scan, so owners cancel it first.
class SpaceAnalysisScanner final : public SpaceAnalysisScanning
{
public:
    using Options = SpaceAnalysisScannerOptions;

    explicit SpaceAnalysisScanner(Options options = {});
    ~SpaceAnalysisScanner() override;

    QFuture<SpaceAnalysisSharedOutcome> scan(QList<SpaceAnalysisScope> scopes, CancellationToken cancellation,
                                             SpaceAnalysisScanProgressHandler progress) override;

private:
    const Options m_options;
    // Last, so that it is destroyed first and waits for a running scan while the rest still exists.
    SerialExecutor m_executor;
};
