#pragma once

#include "CancellationToken.h"
#include "MonotonicClock.h"
#include "SpaceAnalysisHardLinkLedger.h"
#include "SpaceAnalysisListingPool.h"
#include "SpaceAnalysisScanOutcomeWriter.h"
#include "SpaceAnalysisScanProgressHandler.h"
#include "SpaceAnalysisScanTotals.h"
#include "SpaceAnalysisScope.h"

#include <chrono>
#include <optional>

// Walks one scope of a space-analysis scan into the outcome: depth first from an explicit stack (so
// the subfolders of a folder are walked in the reverse of their listing order), each folder's
// entries in listing order, every hard-linked file settled in that order. The folders themselves
// are read by the listing pool, possibly ahead and on other threads; a package is measured where
// its entry is merged (SpaceAnalysisPackageMeasure), its folders read by the same pool, and each of
// them that lay too deep or could not be listed counts as an unreadable folder of the scope. The
// order of the outcome is the walk's alone, and a cancelled walk leaves a prefix of it. Reports
// progress at the start of the scope, at most once per interval inside it (looked at every 256
// inspected entries) and at its end when the interval has passed. Files at or below a Trash folder
// (the scope root among them) are marked as such. Runs on the scan's thread.
class SpaceAnalysisScopeWalk
{
public:
    // What the walk shares with the scan around it.
    struct Context
    {
        SpaceAnalysisScanOutcomeWriter &writer;
        SpaceAnalysisHardLinkLedger &ledger;
        SpaceAnalysisListingPool &pool;
        const TrashFolderRule &trashFolders;
        const CancellationToken &cancellation;
        const SpaceAnalysisScanProgressHandler &progress;
        const MonotonicClock &clock;
        std::chrono::nanoseconds progressInterval;
        qsizetype scopeCount;
        // When the last report was sent; nothing before the first.
        std::optional<std::chrono::nanoseconds> lastReportAt;
    };

    struct Result
    {
        SpaceAnalysisScanTotals totals;
        bool cancelled = false;
    };

    // Cancellation and the progress throttle are looked at every this many inspected entries.
    static constexpr qsizetype checkSpacing = 256;

    // `before` holds the totals of the scopes walked before this one.
    static Result walk(const SpaceAnalysisScope &scope, qsizetype scopeIndex, const SpaceAnalysisScanTotals &before,
                       Context &context);
};
