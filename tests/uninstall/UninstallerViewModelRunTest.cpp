/*
 * Drives the uninstaller view model from a ticked selection through plan export, freezing,
 * execution, history and the recheck after an uninstall. The scanners and the executor record
 * their calls and stay pending until a test finishes them by index, so a test can look at the
 * model in the middle of a run. Results arrive asynchronously, which is why tests wait for a phase
 * with qWaitFor before they check what follows from it. The usual path is selectAtlas(),
 * startUninstall(), finishing the executor call with a report, then reading the outcome and the
 * history.
 */
#include "UninstallerViewModelFixture.h"

#include "GatedIgnoreRuleRepository.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

using Model = UninstallerViewModel;
using Preparation = OperationPlanExportPreparationError;

// Gives results that must be dropped a full chance to arrive, so that a check that nothing changed
// means something. Events run first because they may queue worker jobs, then the pool drains, then
// events run again to deliver what the workers posted.
void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

class UninstallerViewModelRunTest : public UninstallerViewModelFixture
{
public:
    // Has to stay declared before leftovers, whose initialisers read it: members are built in
    // declaration order.
    const InstalledApplication atlas = application(QStringLiteral("Atlas"), 11);
    // In report order, which is not the plan's order of kinds.
    const QList<AppResidueCandidate> leftovers{
        residue(atlas, AppResidueKind::webKit, 21, 100),
        residue(atlas, AppResidueKind::container, 22, 200),
        residue(atlas, AppResidueKind::applicationSupport, 23, 300),
        residue(atlas, AppResidueKind::logs, 24, 400),
        residue(atlas, AppResidueKind::cache, 25, 500),
    };

    // Scans, finds Atlas with its leftovers and ticks the first `ticked` of them.
    void selectAtlas(int ticked)
    {
        // The order matters: the scan has to complete and select Atlas before its selection scans
        // can be finished, and the ticks come last because starting a scan clears them.
        scanFinding({atlas});
        finishSelectionScans(leftovers);
        for (int index = 0; index < ticked; ++index)
            model->setResidueSelected(true, leftovers[index]);
    }

    // Gives nullopt in two cases: the export succeeded, or it failed for a reason of another type
    // than Preparation. A check against a given Preparation value therefore fails in both.
    std::optional<Preparation> exportRefusal() const
    {
        const auto exported = model->makeOperationPlanExport();
        if (exported)
            return std::nullopt;
        const auto *preparation = std::get_if<Preparation>(&exported.error().reason);
        return preparation ? std::optional(*preparation) : std::nullopt;
    }

    // The bundle's and leftovers' execution order of the latest run.
    QList<UninstallItemCandidate> latestCandidates() const
    {
        return std::get<0>(executor->calls.last().arguments);
    }

    // A rule file whose loads the test can hold, and an ignore list over it: a reload of the fixture's
    // own list reads on a worker, which may be done before startReload() has returned.
    std::shared_ptr<GatedIgnoreRuleRepository> heldRules = std::make_shared<GatedIgnoreRuleRepository>();
    // Built from heldRules, so it has to be declared after it.
    IgnoreListStore heldList{heldRules};
};

// --- plan

TEST_F(UninstallerViewModelRunTest, UninstallAndExportAreOfferedOnlyInTheirStates)
{
    struct Case
    {
        const char *name;
        std::function<void(UninstallerViewModelRunTest &)> arrange;
        bool canUninstall;
        bool canExport;
    };
    const QList<Case> cases{
        {"nothing found", [](auto &t) { t.scanFinding({}); }, false, false},
        {"leftover scan running", [](auto &t) { t.scanFinding({t.atlas}); }, true, false},
        {"leftovers in", [](auto &t) { t.selectAtlas(1); }, true, true},
        {"ignore list reloading",
         [](auto &t) {
             t.selectAtlas(1);
             t.ignoreList.startReload();
         },
         false, false},
        {"uninstall running",
         [](auto &t) {
             t.selectAtlas(1);
             t.model->startUninstall();
         },
         false, false},
        {"uninstall completed",
         [](auto &t) {
             // After a completed run the uninstall is offered again but the export is not,
             // although makeOperationPlanExport() itself still succeeds in that state, as the next
             // test shows. The flag is stricter than the method.
             t.selectAtlas(1);
             t.uninstallAllMoved();
         },
         true, false},
        {"no bundle identifier",
         [](auto &t) {
             InstalledApplication anonymous = t.atlas;
             anonymous.bundleIdentifier.reset();
             t.scanFinding({anonymous});
             t.finishSelectionScans({});
         },
         false, false},
        {"unsafe bundle identifier",
         [](auto &t) {
             InstalledApplication unsafe = t.atlas;
             // Present but malformed, with an empty part between two dots and a slash. It blocks
             // both actions just as a missing identifier does.
             unsafe.bundleIdentifier = QStringLiteral("com..example/atlas");
             t.scanFinding({unsafe});
             t.finishSelectionScans({});
         },
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model = makeModel();
        c.arrange(*this);
        EXPECT_EQ(model->canUninstall(), c.canUninstall);
        EXPECT_EQ(model->canExportOperationPlan(), c.canExport);
        // The reloading case leaves the shared list busy. The next case must start with it
        // operational, or its flags could be false for the wrong reason.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ignoreList.isOperational(); }));
        // Called by hand to clean up after the case. The framework calls it once more after the
        // test body, so TearDown() has to bear repeated calls.
        TearDown();
    }
}

TEST_F(UninstallerViewModelRunTest, ExportRefusalsComeInTheirOrderAndAnExportChangesNothing)
{
    model = makeModel({}, &heldList);
    model->startScan(std::nullopt);
    // Two obstacles now stand in the way, the running scan and the reloading list. The scan is the
    // one that gets reported.
    heldList.startReload();
    EXPECT_EQ(exportRefusal(), Preparation::scanNotCompleted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldList.isOperational(); }));
    applicationScanner->calls.finish(0, scanReport({atlas}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->residuePhase() == Model::ResiduePhase::scanning; }));
    // The application scan is complete by now, but the leftover scan that it started counts too,
    // so the reason stays the same.
    EXPECT_EQ(exportRefusal(), Preparation::scanNotCompleted());
    finishSelectionScans(leftovers);
    model->setResidueSelected(true, leftovers[4]);

    // Holding the load keeps the list unavailable while the refusal is read. It has to be set
    // before startReload(), and released afterwards or the wait below would time out.
    heldRules->holdLoads = true;
    heldList.startReload();
    EXPECT_EQ(exportRefusal(), Preparation::ignoreListUnavailable());
    heldRules->releaseLoads();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldList.isOperational(); }));

    const auto exported = model->makeOperationPlanExport();
    ASSERT_TRUE(exported.has_value()) << exported.error().description().toStdString();
    ASSERT_EQ(exported->plan.items.size(), 2);
    EXPECT_EQ(exported->plan.items[0].id, atlas.id);
    EXPECT_TRUE(exported->text.contains(leftovers[4].path));
    EXPECT_FALSE(model->frozenOperationPlan());
    // Two exports of an unchanged selection are separate plans with their own ids, and neither is
    // kept as the frozen plan.
    EXPECT_NE(model->makeOperationPlanExport()->plan.id, exported->plan.id);

    model->startUninstall();
    EXPECT_EQ(exportRefusal(), Preparation::executionInProgress());
    executor->calls.finish(0, allMoved(latestCandidates()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->executionPhase() == Model::ExecutionPhase::completed; }));
    EXPECT_TRUE(model->makeOperationPlanExport().has_value());

    // The scans complete normally without a bundle identifier, so the earlier refusals no longer
    // apply and the lack of an eligible item is what remains.
    InstalledApplication anonymous = atlas;
    anonymous.bundleIdentifier.reset();
    scanFinding({anonymous});
    finishSelectionScans({});
    EXPECT_EQ(exportRefusal(), Preparation::noEligibleSelection());
}

TEST_F(UninstallerViewModelRunTest, TheConfirmationSummaryNamesTheBundleAndTheFirstThreeTickedLeftovers)
{
    EXPECT_EQ(model->confirmationPathSummary(), QString());
    selectAtlas(0);
    EXPECT_EQ(model->confirmationPathSummary(), atlas.path);
    EXPECT_EQ(model->selectedResidueCount(), 0);

    for (const AppResidueCandidate &leftover : leftovers)
        model->setResidueSelected(true, leftover);
    EXPECT_EQ(model->selectedResidueCount(), 5);
    EXPECT_EQ(model->selectedResidueBytes(), 1500);
    // Five leftovers are ticked, three are named after the bundle, and the closing phrase covers
    // the other 5 - 3 = 2. The names follow report order, which here is also the order of ticking.
    EXPECT_EQ(model->confirmationPathSummary(),
              QStringList({atlas.path, leftovers[0].path, leftovers[1].path, leftovers[2].path}).join(u'；') +
                  u"；另有 2 项残留");
}

// The bundle may be uninstalled before its leftovers are known. The plan then holds one item, and
// the leftover scan goes on instead of being cancelled by the run.
TEST_F(UninstallerViewModelRunTest, AnUninstallDuringTheLeftoverScanFreezesTheBundleAlone)
{
    scanFinding({atlas});
    ASSERT_TRUE(model->canUninstall());
    model->startUninstall();
    ASSERT_EQ(executor->calls.size(), 1);
    ASSERT_EQ(latestCandidates().size(), 1);
    EXPECT_EQ(latestCandidates()[0].path, atlas.path);
    EXPECT_EQ(model->frozenOperationPlan()->items.size(), 1);
    EXPECT_EQ(model->executionProgress().currentPath, QStringLiteral("正在复核应用身份"));
    EXPECT_EQ(model->executionProgress().totalCount, 1);
    EXPECT_FALSE(residueScanner->calls[0].cancellation.isCancelled());
}

TEST_F(UninstallerViewModelRunTest, ARefusedFreezeSetsOnlyThePlanErrorUntilTheNextFreezeSucceeds)
{
    // A leftover that names another identifier cannot join Atlas's plan.
    const AppResidueCandidate foreign =
        residue(application(QStringLiteral("Other"), 12), AppResidueKind::logs, 31);
    // A successful run comes first, so that there is an older report, receipt and plan which the
    // refused freeze could wrongly replace.
    scanFinding({atlas});
    finishSelectionScans({leftovers[0], foreign});
    model->setResidueSelected(true, leftovers[0]);
    uninstallAllMoved();
    const UninstallExecutionReport report = *model->lastExecutionReport();
    const OperationPlan plan = *model->frozenOperationPlan();

    model->setResidueSelected(true, foreign);
    model->startUninstall();
    ASSERT_TRUE(model->operationPlanBuildError());
    // The refusal comes before the executor is reached, so the count stays at the one call of the
    // first run and the phase stays completed.
    EXPECT_EQ(executor->calls.size(), 1);
    EXPECT_EQ(model->executionPhase(), Model::ExecutionPhase::completed);
    EXPECT_EQ(model->lastExecutionReport()->startedAt, report.startedAt);
    EXPECT_TRUE(model->lastExecutionReceipt());
    EXPECT_EQ(model->frozenOperationPlan()->id, plan.id);

    model->setResidueSelected(false, foreign);
    model->returnToSelection();
    // Unticking the foreign leftover and going back do not clear the error; that takes the next
    // freeze that succeeds.
    EXPECT_TRUE(model->operationPlanBuildError());
    model->startUninstall();
    EXPECT_FALSE(model->operationPlanBuildError());
    EXPECT_NE(model->frozenOperationPlan()->id, plan.id);
}

// --- run

TEST_F(UninstallerViewModelRunTest, AStoppedRunCompletesWithACancelledRecordFirstInTheList)
{
    selectAtlas(2);
    model->startUninstall();
    const UninstallProgressHandler progress = std::get<1>(executor->calls[0].arguments);
    progress({atlas.path, 1, 3, 1 << 20, 0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->executionProgress().completedCount == 1; }));

    model->cancelUninstall();
    EXPECT_TRUE(executor->calls[0].cancellation.isCancelled());
    // Progress that comes after the cancel is dropped: the count is still 1, not 2, when the run
    // has ended. The phase stays running until the executor hands in its report.
    progress({leftovers[0].path, 2, 3, 1 << 20, 0});
    EXPECT_EQ(model->executionPhase(), Model::ExecutionPhase::running);
    executor->calls.finish(0, stoppedAfterBundle(latestCandidates()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->executionPhase() == Model::ExecutionPhase::completed; }));

    EXPECT_EQ(model->executionProgress().completedCount, 1);
    EXPECT_TRUE(model->lastExecutionReport()->cancelled);
    ASSERT_TRUE(model->lastExecutionReceipt()) << model->receiptBuildErrorText().toStdString();
    ASSERT_EQ(model->uninstallHistory().size(), 1);
    EXPECT_TRUE(model->uninstallHistory()[0].cancelled);
    EXPECT_EQ(model->uninstallHistory()[0].movedResidueCount, 0);
    // The ticks are emptied at the end of the run, although the ticked leftovers were not moved.
    EXPECT_TRUE(model->selectedResidueIDs().isEmpty());
    ASSERT_EQ(history->appendCalls().size(), 1);
    EXPECT_TRUE(history->appendCalls()[0].resultSet.wasUserAborted);
    EXPECT_EQ(history->appendCalls()[0].receipt, model->lastExecutionReceipt());
    EXPECT_EQ(history->appendCalls()[0].plan, model->frozenOperationPlan());
    EXPECT_FALSE(model->historySaveWarning());
}

// Destroying the model requests cancellation but does not drop the run: its record, with receipt
// and plan, still reaches the history store. The code that finishes a run must therefore not
// depend on the model being alive.
TEST_F(UninstallerViewModelRunTest, ARunOutlivesItsModelAndStillHandsTheRecordToTheSink)
{
    selectAtlas(1);
    model->startUninstall();
    const CancellationToken cancellation = executor->calls[0].cancellation;
    const QList<UninstallItemCandidate> candidates = latestCandidates();
    model.reset();
    EXPECT_TRUE(cancellation.isCancelled());

    executor->calls.finish(0, stoppedAfterBundle(candidates));
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->appendCalls().size() == 1; }));
    const auto call = history->appendCalls()[0];
    EXPECT_TRUE(call.entry.cancelled);
    EXPECT_TRUE(call.receipt.has_value());
    EXPECT_EQ(call.plan.items.size(), 2);
}

TEST_F(UninstallerViewModelRunTest, AReceiptErrorOrAFailedAppendStillEndsTheRunAndUpdatesTheList)
{
    selectAtlas(1);
    model->startUninstall();
    UninstallExecutionReport report = allMoved(latestCandidates());
    // The plan has two items, the bundle and one leftover, but the report is cut to one result. No
    // receipt can be built from that, yet the run completes and is recorded with the error's text.
    report.itemResults.removeLast();
    executor->calls.finish(0, report);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->executionPhase() == Model::ExecutionPhase::completed; }));
    EXPECT_FALSE(model->lastExecutionReceipt());
    ASSERT_TRUE(model->executionReceiptBuildError());
    ASSERT_EQ(history->appendCalls().size(), 1);
    EXPECT_FALSE(history->appendCalls()[0].receipt);
    EXPECT_EQ(history->appendCalls()[0].receiptError, model->executionReceiptBuildError()->description());

    const QString failure = QStringLiteral("操作记录文件无法写入：磁盘已满");
    history->setAppendFailure(UninstallHistoryAppendError{failure});
    model->returnToSelection();
    model->startUninstall();
    executor->calls.finish(1, allMoved(latestCandidates()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->executionPhase() == Model::ExecutionPhase::completed; }));
    // A failed append is a warning and not a failure of the run: the receipt is there, and the
    // list in memory still grows to two entries.
    EXPECT_EQ(model->historySaveWarning(), failure);
    EXPECT_TRUE(model->lastExecutionReceipt());
    EXPECT_EQ(model->uninstallHistory().size(), 2);
    EXPECT_EQ(model->uninstallHistory()[0].movedResidueCount, 0);
}

TEST_F(UninstallerViewModelRunTest, TheListKeepsTheNewestFiftyRuns)
{
    QList<UninstallHistoryEntry> loaded;
    for (int index = 0; index < 50; ++index)
        loaded.append({QUuid::createUuid(), QStringLiteral("Old %1").arg(index),
                       QStringLiteral("com.example.old"),
                       QDateTime::fromSecsSinceEpoch(1'700'000'000 - index, Qt::UTC), true, 0, 0, 0, false});
    // The store has to be replaced before makeModel(), because the new model loads its history
    // from it.
    history = std::make_shared<InMemoryUninstallHistoryStore>(loaded);
    model = makeModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->uninstallHistory().size() == 50; }));

    selectAtlas(3);
    uninstallAllMoved();
    ASSERT_EQ(model->uninstallHistory().size(), 50);
    EXPECT_EQ(model->uninstallHistory()[0].applicationName, atlas.name);
    EXPECT_EQ(model->uninstallHistory()[0].movedResidueCount, 3);
    // Fifty loaded entries and a new one make 51. The new one takes place 0, loaded[0] to
    // loaded[48] move to places 1 to 49, and loaded[49], the oldest, falls off.
    EXPECT_EQ(model->uninstallHistory()[1], loaded[0]);
    EXPECT_EQ(model->uninstallHistory()[49], loaded[48]);
}

TEST_F(UninstallerViewModelRunTest, TheRecheckIsOfferedAfterTheBundleMovedAndRunsOnceAtATime)
{
    selectAtlas(1);
    model->startUninstall();
    UninstallExecutionReport unmoved = allMoved(latestCandidates());
    // A completed run is not enough for a recheck; the report must also say that the bundle was
    // moved.
    unmoved.applicationMoved = false;
    unmoved.movedCount = 0;
    executor->calls.finish(0, unmoved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->executionPhase() == Model::ExecutionPhase::completed; }));
    EXPECT_FALSE(model->canRunPostUninstallRecheck());

    model->returnToSelection();
    uninstallAllMoved();
    ASSERT_TRUE(model->canRunPostUninstallRecheck());
    const qsizetype residueScans = residueScanner->calls.size();
    model->runPostUninstallRecheck();
    EXPECT_TRUE(model->postUninstallRecheckRunning());
    EXPECT_FALSE(model->canRunPostUninstallRecheck());
    ASSERT_TRUE(QTest::qWaitFor([&] { return residueScanner->calls.size() == residueScans + 1; }));
    // A second request during a running recheck is ignored: the scan count checked after its end
    // is still one above the base.
    model->runPostUninstallRecheck();
    EXPECT_EQ(std::get<0>(residueScanner->calls.last().arguments).bundleIdentifier, atlas.bundleIdentifier);

    residueScanner->calls.finish(residueScans, residueReport({leftovers[4]}));
    // Association call 0 belongs to the selection made at the start, so this recheck's call is
    // number 1 and that of the dropped one further down is number 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return associationScanner->calls.size() == 2; }));
    associationScanner->calls.finish(1, AppAssociationReport{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->postUninstallRecheck().has_value(); }));
    EXPECT_FALSE(model->postUninstallRecheckRunning());
    EXPECT_EQ(model->postUninstallRecheck()->foundResidueEntries.size(), 1);
    EXPECT_EQ(residueScanner->calls.size(), residueScans + 1);

    // Going back drops a recheck that is still running; it never shows up later.
    model->runPostUninstallRecheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return residueScanner->calls.size() == residueScans + 2; }));
    model->returnToSelection();
    EXPECT_FALSE(model->postUninstallRecheckRunning());
    // The dropped recheck's scans are still finished, so that a late result exists, and settle()
    // lets it through. Otherwise the last checks could pass just because nothing had arrived yet.
    residueScanner->calls.finish(residueScans + 1, residueReport({}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return associationScanner->calls.size() == 3; }));
    associationScanner->calls.finish(2, AppAssociationReport{});
    settle();
    EXPECT_FALSE(model->postUninstallRecheck());
    EXPECT_FALSE(model->postUninstallRecheckRunning());
}

} // namespace
