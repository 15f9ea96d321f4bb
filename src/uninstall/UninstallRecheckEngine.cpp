/*
 * Runs the two scans of a recheck in turn and condenses their reports into one. An identifier
 * under a scan restriction ends the run before either scanner is called. Otherwise the anchor
 * becomes a synthetic application, both scanners receive it, and `findings` decides between an
 * incomplete answer, the kinds of things found, and nothing found.
 */
#include "UninstallRecheckEngine.h"

#include "AppFootprintEngine.h"
#include "ScanRules.h"

#include <QCoroFuture>

UninstallRecheckEngine::UninstallRecheckEngine(std::shared_ptr<AppResidueScanning> residueScanner,
                                               std::shared_ptr<AppAssociationScanning> associationScanner,
                                               Clock clock)
    : m_residueScanner(std::move(residueScanner)), m_associationScanner(std::move(associationScanner)),
      m_clock(std::move(clock))
{
}

QCoro::Task<UninstallRecheckReport> UninstallRecheckEngine::run(UninstallRecheckAnchor anchor,
                                                                CancellationToken cancellation) const
{
    // The work is a static coroutine that takes the engine by value, so its frame owns the
    // scanners and the clock and does not depend on `this` after a suspension.
    return recheck(*this, std::move(anchor), std::move(cancellation));
}

QCoro::Task<UninstallRecheckReport> UninstallRecheckEngine::recheck(UninstallRecheckEngine engine,
                                                                    UninstallRecheckAnchor anchor,
                                                                    CancellationToken cancellation)
{
    if (ScanRules::bundleIdentifierRestriction(anchor.bundleIdentifier)) {
        UninstallRecheckReport unavailable;
        unavailable.anchor = std::move(anchor);
        unavailable.categories = {UninstallRecheckCategory::incomplete(
            UninstallRecheckIncompleteReason::anchoredIdentityUnavailable())};
        unavailable.ranAt = engine.m_clock();
        co_return unavailable;
    }
    // Built while the anchor is still intact, because the anchor is moved into the report at the
    // end.
    const InstalledApplication application = anchor.makeSyntheticApplication(engine.m_clock);
    const ResidueScanReport residues = co_await engine.m_residueScanner->scan(application, cancellation);
    // The second scan starts only after the first has finished; `true` switches the analysis on.
    const AppAssociationReport associations =
        co_await engine.m_associationScanner->scan(application, true, cancellation);
    co_return engine.findings(std::move(anchor), residues, associations);
}

UninstallRecheckReport UninstallRecheckEngine::findings(UninstallRecheckAnchor anchor,
                                                        const ResidueScanReport &residues,
                                                        const AppAssociationReport &associations) const
{
    UninstallRecheckReport report;
    report.anchor = std::move(anchor);
    report.foundResidueEntries = AppFootprintEngine::residueEntries(residues.candidates);
    report.foundAssociationEntries = AppFootprintEngine::associationEntries(associations);
    QList<AppFootprintCoverageGap> gaps =
        AppFootprintEngine::coverageGaps(residues.coverage + associations.coverage);
    // A single gap makes the whole answer incomplete: the entries found stay listed, but neither a
    // total nor a found category is given. Two leftovers and one gap thus yield just `incomplete`.
    if (!gaps.isEmpty()) {
        report.categories = {
            UninstallRecheckCategory::incomplete(UninstallRecheckIncompleteReason::coverageGap(gaps))};
        report.gaps = std::move(gaps);
    } else {
        QList<AppFootprintSumItem> items;
        items.reserve(residues.candidates.size());
        for (const AppResidueCandidate &residue : residues.candidates)
            items.append(AppFootprintEngine::residueSumItem(residue));
        // Summed with duplicates removed, so the total can be smaller than the sizes of the single
        // entries added up.
        report.foundResidueBytes = AppFootprintEngine::deduplicatedSum(items).total;
        if (!residues.candidates.isEmpty())
            report.categories.append(UninstallRecheckCategory::foundUserResidues(residues.candidates.size()));
        if (!associations.items.isEmpty())
            report.categories.append(
                UninstallRecheckCategory::foundReadOnlyAssociations(associations.items.size()));
        // Reached with no gap and no finding, the one case in which "not found" may be claimed.
        if (report.categories.isEmpty())
            report.categories = {UninstallRecheckCategory::notFoundInCheckedScope()};
    }
    report.ranAt = m_clock();
    return report;
}
