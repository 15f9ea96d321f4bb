#pragma once

#include "AppAssociationReport.h"
#include "AppFootprintEngineInput.h"
#include "AppFootprintIdentityProbe.h"
#include "AppFootprintReport.h"
#include "Clock.h"

#include <QList>

#include <optional>

// Computes an application's footprint from what the scans found, and holds the two rules the
// post-uninstall recheck shares with it: which coverage records make an answer incomplete, and how
// addends are summed without counting one file twice. Pure computations without file access or
// state; any thread.
namespace AppFootprintEngine {

// The outcome of a de-duplicated sum: the addends kept (in keeping order), their total, the addends
// left out and whether a size was negative or the total passed the 64-bit range (then there is no
// total).
struct DedupResult
{
    QList<AppFootprintSumItem> keptItems;
    std::optional<qint64> total;
    QList<AppFootprintDedupExclusion> exclusions;
    bool overflowDetected = false;
};

// The leftover rows of a footprint and their de-duplicated total (absent when it cannot be trusted).
struct MeasuredTiers
{
    QList<AppFootprintResidueEntry> residueEntries;
    std::optional<qint64> residueBytes;
    QList<AppFootprintDedupExclusion> exclusions;
    bool overflowDetected = false;
};

// The footprint of the input's application. `identityProbe` is the bundle as taken just before this
// call; the report's time is the clock's reading. Never fails: whatever cannot be judged or trusted
// is said so in the verdict.
AppFootprintReport build(const AppFootprintEngineInput &input, const AppFootprintIdentityProbe &identityProbe,
                         const Clock &clock = systemClock());

// The gaps of the records, record by record: a gap for a status that did not cover the scope in full
// (partial, inaccessible, skipped, cancelled), then one for the record's policy skips, then one for
// its issues that affect completeness. A place found missing is a complete answer and makes no gap.
QList<AppFootprintCoverageGap> coverageGaps(const QList<ScanCoverage> &records);

// One gap for the whole record: its scope, its issue count (at least 1) and its sampled paths.
AppFootprintCoverageGap gap(const ScanCoverage &record, AppFootprintCoverageGap::Kind kind);

// The bundle's addend, then one per leftover in the given order.
QList<AppFootprintSumItem> sumItems(const InstalledApplication &application,
                                    const QList<AppResidueCandidate> &residues);

// The addend of one leftover.
AppFootprintSumItem residueSumItem(const AppResidueCandidate &residue);

// Sums the addends counting each path and each file (device and inode) once and leaving out what
// lies inside a kept folder. Bundle addends go first, the others in ascending path order, so that a
// folder is kept before anything inside it. A negative size stops the sum at once.
DedupResult deduplicatedSum(const QList<AppFootprintSumItem> &items);

// The leftover rows and total of the input's selectable leftovers, measured against its bundle.
MeasuredTiers measuredTiers(const AppFootprintEngineInput &input);

// One leftover row per candidate, in the given order.
QList<AppFootprintResidueEntry> residueEntries(const QList<AppResidueCandidate> &residues);

// One background-item row per item of the report, in report order; none without a report.
QList<AppFootprintAssociationEntry> associationEntries(const std::optional<AppAssociationReport> &report);

} // namespace AppFootprintEngine
