/*
 * Checks the uninstaller view model around a run: scanning, choosing an application, collecting
 * its reports and footprint, and keeping ticks in step with the ignore list. Test doubles hold
 * scans open until a test finishes them by call index, and a probe gate can hold a footprint
 * computation midway, so late, cancelled and replaced work can be played in a chosen order. A
 * completed application scan selects the first visible application, which starts its leftover and
 * association scans, and their reports lead to the footprint. Tests call settleFootprints() before
 * they check that a late footprint was dropped.
 */
#include "UninstallerViewModelFixture.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <stdexcept>

namespace {

using Model = UninstallerViewModel;

// Lets every footprint computation that is not waiting on the probe end and its result reach the
// model (or be dropped by it).
void settleFootprints()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    // Draining the pool sits between two rounds of events: the first lets finished scans queue
    // their work, the second delivers what the workers posted. Tests that hold a footprint at the
    // probe release it before they come here.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

class UninstallerViewModelTest : public UninstallerViewModelFixture
{
};

// --- scan

TEST_F(UninstallerViewModelTest, AFinishedScanSelectsTheFirstVisibleApplication)
{
    struct Case
    {
        const char *name;
        QList<InstalledApplication> found;
        QList<InstalledApplication> ignored;
        std::optional<QString> selected;
    };
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    const InstalledApplication beacon = application(QStringLiteral("Beacon"), 12);
    const QList<Case> cases{
        {"first", {atlas, beacon}, {}, atlas.id},
        {"first ignored", {atlas, beacon}, {atlas}, beacon.id},
        {"all ignored", {atlas}, {atlas}, std::nullopt},
        {"none found", {}, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rules go in before the scan because the first visible application is picked when the
        // scan completes.
        for (const InstalledApplication &ignored : c.ignored)
            addIgnoreRule(IgnoreRule::application(ignored));
        scanFinding(c.found);
        EXPECT_EQ(model->scanPhase(), Model::ScanPhase::completed);
        EXPECT_EQ(model->selectedApplicationID(), c.selected);
        EXPECT_EQ(model->residuePhase(),
                  c.selected ? Model::ResiduePhase::scanning : Model::ResiduePhase::idle);
        if (c.selected) {
            // The leftover scan must be for the application that was picked, not for an ignored
            // one ahead of it in the report.
            EXPECT_EQ(std::get<0>(residueScanner->calls.last().arguments).id, *c.selected);
        }
        // The store is a parameter and not a capture, since a coroutine's parameters live in its
        // frame while captures would die with the temporary lambda. The returned task is dropped
        // and the work goes on without it, hence the wait below.
        [](IgnoreListStore &store) -> QCoro::Task<> { co_await store.clearAll(); }(ignoreList);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ignoreList.ruleCount() == 0 && ignoreList.isOperational(); }));
    }
}

TEST_F(UninstallerViewModelTest, AScanEndsCancelledOrFailedWithItsOwnTextAndNoReport)
{
    // Cancelled: the scanner still returns a report, which the model drops.
    model->startScan(std::nullopt);
    model->cancelScan();
    EXPECT_TRUE(applicationScanner->calls[0].cancellation.isCancelled());
    // cancelScan() is a request. The phase changes when the scanner has returned, which keeps the
    // model from looking idle while the scanner is still at work.
    EXPECT_EQ(model->scanPhase(), Model::ScanPhase::scanning);
    applicationScanner->calls.finish(0, scanReport({application(QStringLiteral("Atlas"), 11)}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->scanPhase() == Model::ScanPhase::cancelled; }));
    EXPECT_FALSE(model->scanReport());
    EXPECT_FALSE(model->selectedApplicationID());

    // The text holds a literal %1 and non-ASCII characters. Both must come out of the exception
    // unchanged, so the model may not pass the text through arg() and has to read its bytes as
    // UTF-8.
    const QString text = QStringLiteral("无法读取应用文件夹“/Applications”：%1 权限不足");
    model->startScan(std::nullopt);
    applicationScanner->calls.fail(1, std::make_exception_ptr(std::runtime_error(text.toStdString())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->scanPhase() == Model::ScanPhase::failed; }));
    EXPECT_EQ(model->scanFailureText(), text);
    EXPECT_EQ(model->scanPhaseId(), QStringLiteral("failed"));
    EXPECT_FALSE(model->scanReport());
}

TEST_F(UninstallerViewModelTest, ProgressOfTheRunningScanIsPublishedAndACancelledOrReplacedScanIsSilent)
{
    model->startScan(std::nullopt);
    const ApplicationScanProgressHandler first = std::get<0>(applicationScanner->calls[0].arguments);
    first({QStringLiteral("/fixture/Applications/Atlas.app"), 3, 1});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->scanProgress().discoveredCount == 3; }));

    // A second start replaces the first scan: its late progress and its cancelled end change nothing.
    model->startScan(std::nullopt);
    first({QStringLiteral("/late"), 9, 9});
    applicationScanner->calls.finish(0, scanReport({}));
    // Lets the late progress and the end of the first scan reach the model, so that the checks
    // below see them ignored and not merely still on their way.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->scanPhase(), Model::ScanPhase::scanning);
    EXPECT_EQ(model->scanProgress(), ApplicationScanProgress::idle());

    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    applicationScanner->calls.finish(1, scanReport({atlas}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->scanPhase() == Model::ScanPhase::completed; }));
    EXPECT_EQ(model->selectedApplicationID(), atlas.id);
}

// During a run, a new scan and a change of selection are refused without a trace: there is no
// scanner call and no phase change, and the run itself is not cancelled.
TEST_F(UninstallerViewModelTest, AScanStartedDuringAnUninstallChangesNothing)
{
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    scanFinding({atlas});
    finishSelectionScans({});
    model->startUninstall();
    ASSERT_EQ(model->executionPhase(), Model::ExecutionPhase::running);

    model->startScan(std::nullopt);
    model->selectApplication(QStringLiteral("other"));
    EXPECT_EQ(applicationScanner->calls.size(), 1);
    EXPECT_EQ(model->scanPhase(), Model::ScanPhase::completed);
    EXPECT_EQ(model->selectedApplicationID(), atlas.id);
    EXPECT_EQ(model->residuePhase(), Model::ResiduePhase::completed);
    EXPECT_FALSE(executor->calls[0].cancellation.isCancelled());
}

// Fills the model with the results of a scan, a run and a refused freeze, then starts another
// scan. What describes the old scan, selection and run outcome must be gone at once, before the
// new scan has reported. The frozen plan, its build error and the history list stay.
TEST_F(UninstallerViewModelTest, AStartClearsTheScanSelectionAndOutcomeButKeepsPlanPlanErrorAndHistory)
{
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    const AppResidueCandidate cache = residue(atlas, AppResidueKind::cache, 21);
    // A leftover that names another identifier makes the next freeze fail.
    const AppResidueCandidate foreign =
        residue(application(QStringLiteral("Other"), 12), AppResidueKind::logs, 22);
    scanFinding({atlas});
    finishSelectionScans({cache, foreign});
    // Waited for so that there is a footprint to clear; without one the later check for an empty
    // footprint would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->footprintReport().has_value(); }));
    model->setResidueSelected(true, cache);
    uninstallAllMoved();
    const OperationPlan plan = *model->frozenOperationPlan();
    model->returnToSelection();
    model->setResidueSelected(true, foreign);
    model->startUninstall();
    ASSERT_TRUE(model->operationPlanBuildError());
    model->runPostUninstallRecheck();

    model->startScan(std::nullopt);
    EXPECT_EQ(model->scanPhase(), Model::ScanPhase::scanning);
    EXPECT_EQ(model->scanProgress(), ApplicationScanProgress::idle());
    EXPECT_FALSE(model->scanReport());
    EXPECT_FALSE(model->selectedApplicationID());
    EXPECT_TRUE(model->selectedResidueIDs().isEmpty());
    EXPECT_FALSE(model->residueReport());
    EXPECT_EQ(model->residuePhase(), Model::ResiduePhase::idle);
    EXPECT_FALSE(model->associationReport());
    // With analysis switched on, scanning is also the resting value while no application is
    // selected. It does not mean that an association scan is under way.
    EXPECT_EQ(model->associationPhase(), Model::AssociationPhase::scanning);
    EXPECT_FALSE(model->footprintReport());
    EXPECT_EQ(model->executionPhase(), Model::ExecutionPhase::idle);
    EXPECT_EQ(model->executionProgress(), UninstallProgress::idle());
    EXPECT_FALSE(model->lastExecutionReport());
    EXPECT_FALSE(model->lastExecutionReceipt());
    EXPECT_FALSE(model->executionReceiptBuildError());
    EXPECT_FALSE(model->historySaveWarning());
    EXPECT_FALSE(model->postUninstallRecheck());
    EXPECT_FALSE(model->postUninstallRecheckRunning());

    EXPECT_EQ(model->frozenOperationPlan(), plan);
    EXPECT_TRUE(model->operationPlanBuildError());
    // The one entry comes from the first uninstall. The refused freeze ran nothing and so added no
    // record.
    EXPECT_EQ(model->uninstallHistory().size(), 1);
}

TEST_F(UninstallerViewModelTest, AConfigurationBuildsItsOwnScannerAndTheFallbackOnlySetsTheSwitches)
{
    struct Case
    {
        int requested;
        int built;
    };
    // The requested concurrency is brought into range before a scanner is built: 0 becomes 1, 12
    // becomes 8, and 6, already within the limits, is kept.
    for (const Case c : {Case{0, 1}, Case{12, 8}, Case{6, 6}}) {
        SCOPED_TRACE(c.requested);
        ApplicationScanConfiguration configuration;
        configuration.includeSystemApplications = false;
        configuration.analyzeAssociatedComponents = false;
        configuration.measurementConcurrency = c.requested;
        model->startScan(configuration);
        ASSERT_FALSE(builtScanners->isEmpty());
        EXPECT_EQ(builtScanners->last().measurementConcurrency, c.built);
        EXPECT_EQ(builtScanners->last().roots,
                  QStringList{StandardLocations::live().userApplicationsDirectory()});
        // With system applications excluded, their folder is not just left out of the roots but
        // listed here, so the scanner is told what was not chosen.
        EXPECT_EQ(builtScanners->last().notSelectedRoots,
                  QStringList{StandardLocations::live().systemApplicationsDirectory()});
        EXPECT_EQ(model->associationPhase(), Model::AssociationPhase::disabled);
    }

    // Without a configuration the model's own scanner runs, with the fallback's switches.
    ApplicationScanConfiguration fallback;
    fallback.analyzeAssociatedComponents = false;
    fallback.measurementConcurrency = 2;
    model = makeModel(fallback);
    // Cleared after the model is made, so that the entries from the loop above do not count. A
    // list still empty after startScan() then shows that no scanner was built for it.
    builtScanners->clear();
    model->startScan(std::nullopt);
    EXPECT_TRUE(builtScanners->isEmpty());
    EXPECT_FALSE(model->analyzesAssociatedComponents());
    EXPECT_EQ(model->associationPhase(), Model::AssociationPhase::disabled);
}

// --- selection

TEST_F(UninstallerViewModelTest, ChoosingTheSelectedApplicationAgainDoesNothing)
{
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    const AppResidueCandidate cache = residue(atlas, AppResidueKind::cache, 21);
    scanFinding({atlas, application(QStringLiteral("Beacon"), 12)});
    model->selectApplication(atlas.id);
    EXPECT_EQ(residueScanner->calls.size(), 1);
    EXPECT_FALSE(residueScanner->calls[0].cancellation.isCancelled());

    finishSelectionScans({cache});
    model->setResidueSelected(true, cache);
    // The same choice again, now with finished reports. A restart here would throw away the
    // leftover report and the tick.
    model->selectApplication(atlas.id);
    EXPECT_EQ(residueScanner->calls.size(), 1);
    EXPECT_EQ(model->residueReport()->candidates, QList<AppResidueCandidate>{cache});
    EXPECT_EQ(model->selectedResidueIDs(), QSet<QString>{cache.id});
}

TEST_F(UninstallerViewModelTest, LateResultsOfAnEarlierSelectionAreDropped)
{
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    const InstalledApplication beacon = application(QStringLiteral("Beacon"), 12);
    // Closed before the scan, so that Atlas's footprint stops at the probe and the selection can
    // change under it.
    probe.close();
    scanFinding({atlas, beacon});
    // Atlas's scans end and its footprint waits on the probe while the user moves on to Beacon.
    finishSelectionScans({residue(atlas, AppResidueKind::cache, 21)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.probeCount() == 1; }));
    model->selectApplication(beacon.id);
    // Atlas's computation ends now, after Beacon was chosen. Its result belongs to a selection
    // that is gone and must not show up as Beacon's.
    probe.releaseOne();
    settleFootprints();
    EXPECT_FALSE(model->footprintReport());

    // Beacon is chosen, then Atlas again: Beacon's scans end late and are dropped.
    model->selectApplication(atlas.id);
    // By index, call 0 is Atlas, 1 is Beacon and 2 is Atlas again. Going back to an application
    // starts new scans instead of reusing its earlier reports.
    ASSERT_EQ(residueScanner->calls.size(), 3);
    EXPECT_TRUE(residueScanner->calls[1].cancellation.isCancelled());
    EXPECT_TRUE(associationScanner->calls[1].cancellation.isCancelled());
    residueScanner->calls.finish(1, residueReport({residue(beacon, AppResidueKind::cache, 31)}));
    associationScanner->calls.finish(1, AppAssociationReport{});
    settleFootprints();
    EXPECT_EQ(model->selectedApplicationID(), atlas.id);
    EXPECT_EQ(model->residuePhase(), Model::ResiduePhase::scanning);
    EXPECT_FALSE(model->residueReport());
    EXPECT_EQ(model->associationPhase(), Model::AssociationPhase::scanning);
    // Still the one probe from Atlas's first footprint: Beacon's late reports did not start a
    // computation.
    EXPECT_EQ(probe.probeCount(), 1);

    // The gate is still closed, so the release is given ahead of the footprint that the next line
    // makes possible.
    probe.releaseOne();
    finishSelectionScans({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->footprintReport().has_value(); }));
    EXPECT_EQ(model->footprintReport()->applicationID, atlas.id);
}

// With analysis on, the footprint is computed once, after both reports are in. With it off, it is
// published as soon as the leftovers are in and computed again when the association report
// arrives, which gives two probes instead of one.
TEST_F(UninstallerViewModelTest, TheFootprintWaitsForBothReportsOrOnlyForTheLeftoversWhenAnalysisIsOff)
{
    for (const bool analysis : {true, false}) {
        SCOPED_TRACE(analysis);
        ApplicationScanConfiguration fallback;
        fallback.analyzeAssociatedComponents = analysis;
        model = makeModel(fallback);
        const int probesBefore = probe.probeCount();
        const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
        scanFinding({atlas});
        // The association scanner is called in both rounds, even with analysis off; the switch
        // reaches it as its second argument.
        EXPECT_EQ(std::get<1>(associationScanner->calls.last().arguments), analysis);

        residueScanner->calls.finish(residueScanner->calls.size() - 1, residueReport({}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->residuePhase() == Model::ResiduePhase::completed; }));
        settleFootprints();
        EXPECT_EQ(model->footprintReport().has_value(), !analysis);

        associationScanner->calls.finish(associationScanner->calls.size() - 1, AppAssociationReport{});
        // With analysis off this holds at once, as the first footprint is already there. The
        // settleFootprints() call that follows is what lets the second computation finish before
        // the probes are counted.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->footprintReport().has_value(); }));
        settleFootprints();
        EXPECT_EQ(model->associationPhase(),
                  analysis ? Model::AssociationPhase::completed : Model::AssociationPhase::disabled);
        EXPECT_EQ(probe.probeCount() - probesBefore, analysis ? 1 : 2);
        const AppFootprintCompleteness expected =
            analysis ? AppFootprintCompleteness::complete()
                     : AppFootprintCompleteness::notChecked(
                           AppFootprintNotCheckedReason::associationAnalysisDisabled);
        EXPECT_EQ(model->footprintReport()->completeness, expected);
    }
}

TEST_F(UninstallerViewModelTest, AnotherApplicationsRecordsDoNotMakeTheSelectedOnePartial)
{
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    const InstalledApplication beacon = application(QStringLiteral("Beacon"), 12);
    ApplicationScanReport report = scanReport({atlas, beacon});
    // Beacon's records are made partial in the same report that covers Atlas, so the model has to
    // pick out the records by application when it judges completeness.
    for (ScanCoverage &record : report.coverage) {
        if (record.scope.rootPath == beacon.path) {
            record.status = CoverageStatus::partial;
            record.issueCount = 1;
        }
    }
    model->startScan(std::nullopt);
    applicationScanner->calls.finish(0, report);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->selectedApplicationID() == atlas.id; }));
    finishSelectionScans({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->footprintReport().has_value(); }));
    EXPECT_EQ(model->footprintReport()->completeness, AppFootprintCompleteness::complete());
    EXPECT_TRUE(model->footprintReport()->coverageGaps.isEmpty());

    // Beacon's own partial records still count for Beacon.
    model->selectApplication(beacon.id);
    finishSelectionScans({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->footprintReport().has_value(); }));
    EXPECT_EQ(model->footprintReport()->applicationID, beacon.id);
    EXPECT_EQ(model->footprintReport()->completeness.kind(), AppFootprintCompleteness::Kind::partial);
    for (const AppFootprintCoverageGap &gap : model->footprintReport()->coverageGaps)
        EXPECT_EQ(gap.rootPath, beacon.path);
}

// --- ignore list

TEST_F(UninstallerViewModelTest, IgnoredLeftoversCannotBeTickedAndReconcilingUnticksNewlyIgnoredOnes)
{
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    const AppResidueCandidate cache = residue(atlas, AppResidueKind::cache, 21);
    const AppResidueCandidate logs = residue(atlas, AppResidueKind::logs, 22);
    const AppResidueCandidate support = residue(atlas, AppResidueKind::applicationSupport, 23);
    addIgnoreRule(IgnoreRule::residueCandidate(support));
    scanFinding({atlas});
    finishSelectionScans({cache, logs, support});
    EXPECT_EQ(model->residues(), (QList<AppResidueCandidate>{cache, logs}));
    EXPECT_EQ(model->ignoredResidueCount(), 1);

    // The rule already hides this leftover, so ticking it has no effect and its id is missing from
    // the set checked below.
    model->setResidueSelected(true, support);
    model->setResidueSelected(true, cache);
    model->setResidueSelected(true, logs);
    EXPECT_EQ(model->selectedResidueIDs(), (QSet<QString>{cache.id, logs.id}));

    addIgnoreRule(IgnoreRule::residueCandidate(cache));
    // The count leaves out an ignored leftover as soon as the rule is in, ahead of the reconcile
    // call. After reconciling, its id is gone from the ticked set as well.
    EXPECT_EQ(model->selectedResidueCount(), 1);
    model->reconcileIgnoredSelection();
    EXPECT_EQ(model->selectedResidueIDs(), QSet<QString>{logs.id});
    EXPECT_EQ(model->ignoredResidueCount(), 2);
    EXPECT_EQ(model->selectedApplicationID(), atlas.id);
}

// Ticks are locked while the ignore list reloads and while an uninstall runs. Requests made in
// those times are dropped, not queued: the count is still two after the reload has ended.
TEST_F(UninstallerViewModelTest, UntickingEverythingWaitsForTheIgnoreListAndForTheRun)
{
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    const AppResidueCandidate cache = residue(atlas, AppResidueKind::cache, 21);
    const AppResidueCandidate logs = residue(atlas, AppResidueKind::logs, 22);
    scanFinding({atlas});
    finishSelectionScans({cache, logs});
    model->setResidueSelected(true, cache);
    model->setResidueSelected(true, logs);

    ignoreList.startReload();
    model->clearResidueSelection();
    model->setResidueSelectedByID(cache.id, false);
    EXPECT_EQ(model->selectedResidueCount(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ignoreList.isOperational(); }));

    model->startUninstall();
    model->clearResidueSelection();
    EXPECT_EQ(model->selectedResidueCount(), 2);
    executor->calls.finish(0, allMoved(std::get<0>(executor->calls[0].arguments)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->executionPhase() == Model::ExecutionPhase::completed; }));

    model->setResidueSelectedByID(logs.id, true);
    // Cache was ticked before the run too, but logs is alone here: the end of the run emptied the
    // ticks, and the line above set one anew.
    EXPECT_EQ(model->selectedResidueIDList(), QStringList{logs.id});
    model->clearResidueSelection();
    EXPECT_TRUE(model->selectedResidueIDs().isEmpty());
}

TEST_F(UninstallerViewModelTest, IgnoringTheSelectedApplicationClearsItAndItsFootprintIsNotPublished)
{
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    probe.close();
    scanFinding({atlas, application(QStringLiteral("Beacon"), 12)});
    finishSelectionScans({residue(atlas, AppResidueKind::cache, 21)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.probeCount() == 1; }));

    addIgnoreRule(IgnoreRule::application(atlas));
    // The lookup takes the ignore list into account, so it comes back empty before the selection
    // has been reconciled.
    EXPECT_FALSE(model->selectedApplication());
    model->reconcileIgnoredSelection();
    // Beacon is still visible, but reconciling does not move on to it: the selection becomes empty
    // and the leftover phase goes back to idle.
    EXPECT_FALSE(model->selectedApplicationID());
    EXPECT_EQ(model->residuePhase(), Model::ResiduePhase::idle);
    EXPECT_FALSE(model->residueReport());
    EXPECT_EQ(model->associationPhase(), Model::AssociationPhase::scanning);
    EXPECT_EQ(model->ignoredApplicationCount(), 1);

    // The held computation ends after its application was deselected. Its result is dropped, and
    // no further probe follows.
    probe.releaseOne();
    settleFootprints();
    EXPECT_FALSE(model->footprintReport());
    EXPECT_EQ(probe.probeCount(), 1);
}

// With no application selected, reconciling must not start any work, neither a footprint nor a
// leftover scan.
TEST_F(UninstallerViewModelTest, ReconcilingWithNothingSelectedOnlyEmptiesTheTicks)
{
    scanFinding({});
    model->reconcileIgnoredSelection();
    settleFootprints();
    EXPECT_TRUE(model->selectedResidueIDs().isEmpty());
    EXPECT_FALSE(model->selectedApplicationID());
    EXPECT_EQ(probe.probeCount(), 0);
    EXPECT_EQ(residueScanner->calls.size(), 0);
}

} // namespace
