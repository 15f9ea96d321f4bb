/*
 * Queues each scan as one task on a serial executor and hands back its future at once; the walk
 * itself is done by SpaceAnalysisScanRun.
 */
#include "SpaceAnalysisScanner.h"

#include "SpaceAnalysisScanRun.h"

SpaceAnalysisScanner::SpaceAnalysisScanner(Options options)
    : m_options(std::move(options)), m_executor(QStringLiteral("SpaceAnalysisScanner"))
{
}

SpaceAnalysisScanner::~SpaceAnalysisScanner() = default;

QFuture<SpaceAnalysisSharedOutcome> SpaceAnalysisScanner::scan(QList<SpaceAnalysisScope> scopes,
                                                               CancellationToken cancellation,
                                                               SpaceAnalysisScanProgressHandler progress)
{
    // Capturing `this` for m_options holds because the executor waits for its running task before
    // the options are destroyed.
    return m_executor.run([this, scopes = std::move(scopes), cancellation = std::move(cancellation),
                           progress = std::move(progress)] {
        return SpaceAnalysisScanRun::run(scopes, m_options, cancellation, progress);
    });
}
