/*
 * Drives a whole scan: walks the scopes one after another with a shared writer, hard-link ledger
 * and listing pool, adds up their totals, sends the closing progress report and hands the
 * summaries to the writer. Cancellation only ends the loop early; the steps after it run either
 * way, so the caller still gets an outcome.
 */
#include "SpaceAnalysisScanRun.h"

#include "SpaceAnalysisScopeWalk.h"

#include <QCoreApplication>

#include <algorithm>

namespace SpaceAnalysisScanRun {

SpaceAnalysisSharedOutcome run(const QList<SpaceAnalysisScope> &scopes, const SpaceAnalysisScannerOptions &options,
                               const CancellationToken &cancellation, const SpaceAnalysisScanProgressHandler &progress)
{
    const QDateTime startedAt = options.clock();
    SpaceAnalysisScanOutcomeWriter writer;
    SpaceAnalysisHardLinkLedger ledger;
    SpaceAnalysisScanTotals totals;
    qsizetype finishedScopes = 0;
    {
        // Made at the start of the scan: the home Trash may have been created since the options were.
        const TrashFolderRule trashFolders(options.homeTrashDirectory);
        // At least one worker is requested even if the option is 0 or negative. The pool is
        // declared after `trashFolders`, so it is destroyed first, at the end of this block and
        // before the finish time is taken.
        SpaceAnalysisListingPool pool(scopes.isEmpty() ? 1 : std::max(options.workerCount, 1),
                                      options.directoryOpenCall, trashFolders, cancellation);
        SpaceAnalysisScopeWalk::Context context{
            writer,
            ledger,
            pool,
            trashFolders,
            cancellation,
            progress,
            options.monotonicClock,
            std::chrono::duration_cast<std::chrono::nanoseconds>(options.progressMinimumInterval),
            scopes.size(),
            std::nullopt,
        };
        for (qsizetype index = 0; index < scopes.size(); ++index) {
            if (cancellation.isCancelled())
                break;
            const SpaceAnalysisScopeWalk::Result scope = SpaceAnalysisScopeWalk::walk(scopes[index], index, totals, context);
            // Added before the cancellation check, so what a cut-short scope measured still
            // counts, though the scope is not counted as finished.
            totals += scope.totals;
            if (scope.cancelled)
                break;
            ++finishedScopes;
        }
    }
    const QDateTime finishedAt = options.clock();
    // Cancelling during the second of 3 scopes leaves 1 finished, so the scan is incomplete. An
    // empty scope list is complete (0 of 0), as is a scan cancelled only after its last scope
    // finished.
    const bool complete = finishedScopes == scopes.size();

    // Calling an empty std::function would throw. A cancelled scan reports 0 finished roots here,
    // even if some scopes were completed.
    if (progress) {
        progress({complete ? QCoreApplication::translate("SpaceAnalysisScanner", "扫描完成")
                           : QCoreApplication::translate("SpaceAnalysisScanner", "已取消"),
                  complete ? scopes.size() : 0, scopes.size(), totals.inspected, totals.bytes, totals.unreadable});
    }

    SpaceAnalysisScanSummary summary;
    summary.inspectedEntryCount = totals.inspected;
    summary.unreadableDirectoryCount = totals.unreadable;
    summary.skippedSymbolicLinkCount = totals.skippedLinks;
    summary.unknownSizeCount = totals.unknownSize;
    summary.scannedTotalBytes = totals.bytes;
    summary.startedAt = startedAt;
    summary.finishedAt = finishedAt;
    summary.cancelled = !complete;

    // No file system here marks files as dataless cloud placeholders, so none is ever counted.
    SpaceAnalysisDeduplicationSummary deduplication;
    deduplication.hardLinkGroupCount = ledger.groupCount();
    deduplication.hardLinkMemberCount = ledger.memberCount();
    deduplication.deduplicatedBytes = ledger.deduplicatedBytes();
    deduplication.crossDeviceGroupCount = ledger.crossDeviceGroupCount();
    deduplication.capacityIsUpperBound = totals.hasMeasuredEntry;
    return writer.finish(summary, deduplication);
}

} // namespace SpaceAnalysisScanRun
