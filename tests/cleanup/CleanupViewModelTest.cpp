/*
 * Drives the view model through scanning, selection, cleanup, history and plan export, with
 * doubles that decide when each asynchronous step ends. One real scan report is taken in SetUp and
 * handed to the model through the scripted scanner, so the candidates describe real files while
 * the scripted executor moves none of them. A test starts a step, finishes the matching recorded
 * call, then waits in the event loop for the model to react. The last test swaps in a history sink
 * that throws.
 */
#include "CleanupViewModel.h"
#include "CleanupViewModelDoubles.h"
#include "DiskScanner.h"
#include "FileTreeBuilder.h"
#include "IgnoreListStore.h"
#include "InMemoryCleanupHistoryStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "TemporaryHome.h"

#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace {

// A real scan of a temporary home (four caches files, one installer in Downloads) handed out by a
// scripted scanner, a scripted executor, an in-memory history sink and a ready, empty ignore list.
class CleanupViewModelTest : public ::testing::Test
{
protected:
    // The files must exist before the real scan runs, and the model is built last, once the report
    // is known to hold the expected candidates. A fatal failure here keeps the test body from
    // running.
    void SetUp() override
    {
        const StandardLocations locations = m_home.locations();
        FileTreeBuilder caches(locations.userCachesDirectory());
        caches.fileOfSize(QStringLiteral("a/one.cache"), 4096)
            .fileOfSize(QStringLiteral("a/two.cache"), 8192)
            .fileOfSize(QStringLiteral("b/three.cache"), 16384)
            .fileOfSize(QStringLiteral("b/four.cache"), 32768);
        FileTreeBuilder(locations.downloadsDirectory()).fileOfSize(QStringLiteral("setup.dmg"), 4096);
        DiskScanner realScanner(locations);
        // Runs with a default token and no progress handler. The wait below lets the scan end
        // before the local scanner goes out of scope.
        QFuture<CleanupScanReport> future = realScanner.scan({}, {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
        m_report = future.result();
        ASSERT_EQ(m_report.allCandidates().size(), 5);
        m_model = std::make_unique<CleanupViewModel>(m_scanner, m_history, m_executor, &m_ignoreList);
    }

    // Finishes the newest scan call, so it also works when earlier scans have been recorded. The
    // report handed over is the one SetUp stored.
    void scanToCompletion()
    {
        m_model->startScan();
        m_scanner->finish(m_scanner->calls().size() - 1, m_report);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->phase() == CleanupViewModel::Phase::completed; }));
    }

    // The positions follow the order in which the scanner lists its locations: caches first,
    // Downloads fourth. Both references point into m_report, which has to stay unchanged while
    // they are in use.
    const CleanupScanResult &caches() const { return m_report.results[0]; }
    const CleanupScanResult &downloads() const { return m_report.results[3]; }

    // Waits on the model's phase, so it needs a living model; a test that destroys the model has
    // to finish the executor's call directly.
    void finishRun(qsizetype index, const CleanupExecutionReport &report)
    {
        m_executor->finish(index, report);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_model->cleanupPhase() == CleanupViewModel::CleanupPhase::completed; }));
    }

    // Builds the report from the candidates the executor was actually given, so the run must have
    // started. The start time lies one second ahead of now, later than the moment the plan was
    // frozen, and the end comes one second after that.
    CleanupExecutionReport allMoved(qsizetype index) const
    {
        return ScriptedCleanupExecutor::allMoved(m_executor->calls()[index].candidates,
                                                 QDateTime::currentDateTimeUtc().addSecs(1));
    }

    TemporaryHome m_home;
    CleanupScanReport m_report;
    std::shared_ptr<ScriptedDiskScanner> m_scanner = std::make_shared<ScriptedDiskScanner>();
    std::shared_ptr<ScriptedCleanupExecutor> m_executor = std::make_shared<ScriptedCleanupExecutor>();
    std::shared_ptr<InMemoryCleanupHistoryStore> m_history = std::make_shared<InMemoryCleanupHistoryStore>();
    IgnoreListStore m_ignoreList{std::make_shared<InMemoryIgnoreRuleRepository>()};
    // Declared last so that it is destroyed first: it was given a plain pointer to m_ignoreList.
    std::unique_ptr<CleanupViewModel> m_model;
};

TEST_F(CleanupViewModelTest, ScanPublishesProgressThenReportAndCancelledScanLeavesNoReport)
{
    m_model->startScan();
    EXPECT_EQ(m_model->phase(), CleanupViewModel::Phase::scanning);
    const CleanupScanProgress record{QStringLiteral("用户日志"), 1, 4, 10, 4096};
    m_scanner->calls()[0].progress(record);
    // Awaited rather than read at once, so the test holds even if the model publishes progress
    // through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->progress() == record; }));
    m_scanner->finish(0, m_report);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->phase() == CleanupViewModel::Phase::completed; }));
    EXPECT_EQ(m_model->report(), m_report);

    // The second scan is stopped but still delivers a full report. The stop wins, and the report
    // published by the first scan is gone as well.
    m_model->startScan();
    m_model->cancelScan();
    EXPECT_TRUE(m_scanner->calls()[1].cancellation.isCancelled());
    m_scanner->finish(1, m_report); // finished just after the stop: still cancelled
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->phase() == CleanupViewModel::Phase::cancelled; }));
    EXPECT_FALSE(m_model->report().has_value());
}

// Starting a second scan cancels the first one's token, but the scripted scanner still sends
// progress and a report for it. Both must be dropped, or the phase would turn completed while the
// newer scan is still running.
TEST_F(CleanupViewModelTest, SupersededScanNeverOverwritesTheNewerScan)
{
    m_model->startScan();
    m_model->startScan();
    EXPECT_TRUE(m_scanner->calls()[0].cancellation.isCancelled());
    m_scanner->calls()[0].progress(CleanupScanProgress{QStringLiteral("old"), 1, 4, 1, 1});
    m_scanner->finish(0, m_report);
    // Nothing is expected to happen, so there is no condition to wait for; a fixed pause gives a
    // late delivery the chance to arrive and be caught.
    QTest::qWait(50);
    EXPECT_EQ(m_model->phase(), CleanupViewModel::Phase::scanning);
    EXPECT_EQ(m_model->progress(), CleanupScanProgress::idle());

    m_scanner->finish(1, m_report);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->phase() == CleanupViewModel::Phase::completed; }));
    EXPECT_EQ(m_model->report(), m_report);
}

TEST_F(CleanupViewModelTest, SelectionFollowsTheIgnoreListAndSummarisesPaths)
{
    scanToCompletion();
    EXPECT_TRUE(m_model->selectedPathSummary().isEmpty());
    m_model->setSelected(true, caches());
    EXPECT_EQ(m_model->selectedFileCount(), 4);
    EXPECT_EQ(m_model->selectedBytes(), caches().totalBytes);
    EXPECT_EQ(m_model->selectedReviewFileCount(), 0);
    const QList<CleanupFileCandidate> &files = caches().candidates;
    // The summary names the first three paths and counts the rest: 4 selected files give three
    // paths and a tail for 4 - 3 = 1 more.
    EXPECT_EQ(m_model->selectedPathSummary(),
              QStringList({files[0].path(), files[1].path(), files[2].path()}).join(u'；') +
                  u"；另有 1 个文件");
    // Caches files add nothing to the review count, while the installer from Downloads raises it
    // to 1.
    m_model->setSelected(true, downloads().candidates[0]);
    EXPECT_EQ(m_model->selectedReviewFileCount(), 1);

    // Ignoring a ticked file: ticking it again is refused, reconciling drops it and lowers the counts.
    const CleanupFileCandidate ignored = files[0];
    // The fixture does not wait for the ignore list to load, so the test does so before adding a
    // rule.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ignoreList.isOperational(); }));
    bool added = false;
    [](IgnoreListStore &list, CleanupFileCandidate candidate, bool &done) -> QCoro::Task<> {
        co_await list.add(IgnoreRule::cleanupCandidate(candidate));
        done = true;
    }(m_ignoreList, ignored, added);
    ASSERT_TRUE(QTest::qWaitFor([&] { return added; }));
    // The ignored count follows the rules at once, before the selection has been reconciled.
    EXPECT_EQ(m_model->ignoredCandidateCount(), 1);
    m_model->reconcileIgnoredSelection();
    EXPECT_FALSE(m_model->selectedCandidateIDSet().contains(ignored.id()));
    // Four caches files and one installer made 5; dropping the ignored file leaves 4. In the byte
    // sum below, the literal 4096 stands for the installer.
    EXPECT_EQ(m_model->selectedFileCount(), 4);
    EXPECT_EQ(m_model->selectedBytes(), caches().totalBytes - ignored.allocatedBytes() + 4096);
    m_model->setSelected(true, ignored);
    EXPECT_FALSE(m_model->selectedCandidateIDSet().contains(ignored.id()));
    EXPECT_EQ(m_model->selectedCount(caches()), 3);
    EXPECT_EQ(m_model->visibleCandidates(caches()).size(), 3);

    // Without the installer exactly three files remain, so the summary lists them all and has no
    // tail.
    m_model->setSelected(false, downloads().candidates[0]);
    EXPECT_EQ(m_model->selectedPathSummary(),
              QStringList({files[1].path(), files[2].path(), files[3].path()}).join(u'；'));
}

// Goes through the refusals in turn: nothing selected, then an ignore list that is still loading,
// then calls made during a run. After a refusal the phase, the plan, the selection and the number
// of recorded calls must be as they were.
TEST_F(CleanupViewModelTest, StartCleanupGuardsChangeNothing)
{
    scanToCompletion();
    m_model->startCleanup(); // empty selection
    EXPECT_EQ(m_model->cleanupPhase(), CleanupViewModel::CleanupPhase::idle);

    m_model->setSelected(true, caches());
    // The reload takes the list out of service at once. The event loop is not run before
    // startCleanup, so the list cannot become ready in between.
    m_ignoreList.startReload(); // the list is loading now
    ASSERT_FALSE(m_ignoreList.isOperational());
    m_model->startCleanup();
    EXPECT_EQ(m_model->cleanupPhase(), CleanupViewModel::CleanupPhase::idle);
    EXPECT_FALSE(m_model->frozenOperationPlan().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ignoreList.isOperational(); }));

    m_model->startCleanup();
    EXPECT_EQ(m_model->cleanupPhase(), CleanupViewModel::CleanupPhase::running);
    // The executor has reported nothing yet: startCleanup itself publishes this first record, with
    // 0 of 4 files handled.
    EXPECT_EQ(m_model->cleanupProgress(),
              (CleanupExecutionProgress{QStringLiteral("正在复核所选文件"), 0, 4, 0, 0}));
    ASSERT_TRUE(m_model->frozenOperationPlan().has_value());
    // During a run a second cleanup, a new scan and a change of selection are all ignored. The one
    // scanner call counted below is the one made by scanToCompletion.
    m_model->startCleanup();
    m_model->startScan();
    m_model->setSelected(false, caches());
    EXPECT_EQ(m_executor->calls().size(), 1);
    EXPECT_EQ(m_scanner->calls().size(), 1);
    EXPECT_EQ(m_model->selectedFileCount(), 4);
    EXPECT_EQ(m_model->makeOperationPlanExport().error(),
              CleanupPlanExportError{OperationPlanExportPreparationError::executionInProgress()});
}

TEST_F(CleanupViewModelTest, FinishedRunPublishesReceiptRecordsHistoryAndKeepsTheWarningOfAFailingSink)
{
    // Set before the run so that the append at its end fails. The in-memory store records the call
    // all the same, which is why appendCalls still holds one entry.
    m_history->setAppendFailure(CleanupHistoryAppendError{QStringLiteral("操作历史未能保存。")});
    scanToCompletion();
    m_model->setSelected(true, caches());
    m_model->startCleanup();
    const CleanupExecutionProgress record{QStringLiteral("/x"), 1, 4, 4096, 0};
    m_executor->calls()[0].progress(record);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->cleanupProgress() == record; }));
    finishRun(0, allMoved(0));

    ASSERT_TRUE(m_model->lastExecutionReceipt().has_value());
    EXPECT_FALSE(m_model->executionReceiptBuildError().has_value());
    EXPECT_EQ(m_model->historySaveWarning(), QStringLiteral("操作历史未能保存。"));
    ASSERT_EQ(m_history->appendCalls().size(), 1);
    EXPECT_EQ(m_history->appendCalls()[0].plan, *m_model->frozenOperationPlan());
    // The model keeps its own list of run summaries, so this run appears there although saving it
    // failed.
    ASSERT_EQ(m_model->cleanupHistory().size(), 1);
    EXPECT_EQ(m_model->cleanupHistory()[0].movedCount, 4);
    EXPECT_TRUE(m_model->selectedCandidateIDSet().isEmpty());
    EXPECT_EQ(m_model->phase(), CleanupViewModel::Phase::completed);
    // The finished run emptied the selection, which leaves nothing to export.
    EXPECT_FALSE(m_model->canExportOperationPlan());

    // A new scan clears the phase, receipt and warning of the last run but keeps the run
    // summaries.
    m_model->startScan();
    EXPECT_EQ(m_model->cleanupPhase(), CleanupViewModel::CleanupPhase::idle);
    EXPECT_FALSE(m_model->lastExecutionReceipt().has_value());
    EXPECT_FALSE(m_model->historySaveWarning().has_value());
    EXPECT_EQ(m_model->cleanupHistory().size(), 1);
}

TEST_F(CleanupViewModelTest, ResultsThatFailTheReceiptChecksStillCompleteAndAreRecorded)
{
    scanToCompletion();
    m_model->setSelected(true, caches());
    m_model->startCleanup();
    CleanupExecutionReport report = allMoved(0);
    // The report still claims 4 requested files but now carries only 3 item results, so no receipt
    // can be built from it.
    report.itemResults.removeLast();
    finishRun(0, report);
    EXPECT_FALSE(m_model->lastExecutionReceipt().has_value());
    ASSERT_TRUE(m_model->executionReceiptBuildError().has_value());
    // The run is recorded anyway, with the text of the receipt error in place of a receipt. Saving
    // worked, so there is no history warning: the two kinds of failure are kept apart.
    ASSERT_EQ(m_history->appendCalls().size(), 1);
    EXPECT_EQ(m_history->appendCalls()[0].receiptError, m_model->executionReceiptBuildError()->description());
    EXPECT_FALSE(m_model->historySaveWarning().has_value());
}

// A cleanup run is judged by the executor's report, not by the stop request: with all four files
// moved it ends as completed and has a receipt. A scan differs, since there a stop wins even over
// a full report.
TEST_F(CleanupViewModelTest, StopThatArrivesAfterTheLastItemStillEndsTheRun)
{
    scanToCompletion();
    m_model->setSelected(true, caches());
    m_model->startCleanup();
    m_model->cancelCleanup();
    EXPECT_TRUE(m_executor->calls()[0].cancellation.isCancelled());
    finishRun(0, allMoved(0)); // the executor had already handled every item: not "cancelled"
    EXPECT_TRUE(m_model->lastExecutionReceipt().has_value());
    EXPECT_EQ(m_history->appendCalls().size(), 1);

    // A scan is refused during a run, so reaching the scanning phase shows that the model has
    // really left the run behind.
    m_model->startScan();
    EXPECT_EQ(m_model->phase(), CleanupViewModel::Phase::scanning);
}

TEST_F(CleanupViewModelTest, ModelDestroyedMidRunStillRecordsTheRun)
{
    scanToCompletion();
    m_model->setSelected(true, caches());
    m_model->startCleanup();
    // This copy shares its state with the model's side, so the cancellation made while the model
    // is destroyed can be seen through it.
    const CancellationToken cancellation = m_executor->calls()[0].cancellation;
    m_model.reset();
    EXPECT_TRUE(cancellation.isCancelled());
    CleanupExecutionReport report = allMoved(0);
    // With the model gone, the receipt checks and the history append have to work from what the
    // run holds itself. The fixture still owns the executor and the history store, so the call can
    // be finished and the record looked up.
    m_executor->finish(0, report);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_history->appendCalls().size() == 1; }));
    EXPECT_TRUE(m_history->appendCalls()[0].receipt.has_value());
}

// Does one run more than the model keeps. The scripted executor leaves the file in place, so a
// single scan is enough and the same candidate can be selected for each run.
TEST_F(CleanupViewModelTest, KeepsTheFiftyNewestRunSummaries)
{
    scanToCompletion();
    QList<QUuid> ids;
    for (int run = 0; run < 51; ++run) {
        m_model->setSelected(true, m_report.results[0].candidates[0]);
        m_model->startCleanup();
        const qsizetype index = m_executor->calls().size() - 1;
        m_executor->finish(index, allMoved(index));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_history->appendCalls().size() == run + 1; }));
        // The size grows with the runs up to 50 and stays there: run index 49 gives 50, and run
        // index 50 also gives 50, not 51.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->cleanupHistory().size() == std::min(run + 1, 50); }));
        ids.prepend(m_model->cleanupHistory()[0].id);
    }
    ASSERT_EQ(m_model->cleanupHistory().size(), 50);
    // The ids were collected newest first, 51 in all. The loop compares positions 0 to 49; the id
    // left over at position 50 belongs to the first run, the one that was dropped.
    for (int index = 0; index < 50; ++index)
        EXPECT_EQ(m_model->cleanupHistory()[index].id, ids[index]);
}

TEST_F(CleanupViewModelTest, PlanExportChecksItsPreconditionsAndFreezesAFreshPlanEachTime)
{
    using Preparation = OperationPlanExportPreparationError;
    // Nothing is selected here either, so this also fixes the order of the checks: a missing scan
    // is reported before an empty selection.
    EXPECT_EQ(m_model->makeOperationPlanExport().error(), CleanupPlanExportError{Preparation::scanNotCompleted()});
    scanToCompletion();
    EXPECT_EQ(m_model->makeOperationPlanExport().error(), CleanupPlanExportError{Preparation::noEligibleSelection()});
    m_model->setSelected(true, caches());
    m_ignoreList.startReload();
    EXPECT_EQ(m_model->makeOperationPlanExport().error(),
              CleanupPlanExportError{Preparation::ignoreListUnavailable()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ignoreList.isOperational(); }));
    EXPECT_TRUE(m_model->canExportOperationPlan());

    const auto first = m_model->makeOperationPlanExport();
    const auto second = m_model->makeOperationPlanExport();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(first->plan.id, second->plan.id);
    EXPECT_TRUE(first->suggestedFilename.startsWith(u"Mirelune-cleanup-plan-"));
    EXPECT_EQ(first->plan.items.size(), 4);
    // Exporting leaves this empty; it is filled by a cleanup run, as the tests above show.
    EXPECT_FALSE(m_model->frozenOperationPlan().has_value());
    EXPECT_EQ(m_model->exportOperationPlan().value(QStringLiteral("ok")), true);
}

} // namespace

namespace {

// A history sink that fails by throwing: through its future (as a store's worker does when a job
// throws; a library's error or a system error) or while it is called.
class ThrowingCleanupHistorySink final : public CleanupHistoryStoring
{
public:
    enum class How
    {
        throughTheFuture,
        systemErrorThroughTheFuture,
        whileCalled,
    };

    explicit ThrowingCleanupHistorySink(How how) : m_how(how) {}

    // An empty, already finished history lets loading succeed, so append is the only step that
    // fails.
    QFuture<QList<CleanupHistoryEntry>> load() override
    {
        return QtFuture::makeReadyFuture(QList<CleanupHistoryEntry>());
    }

    QFuture<std::expected<void, CleanupHistoryAppendError>> append(CleanupHistoryEntry, OperationPlan,
                                                                   std::optional<ExecutionReceipt>,
                                                                   std::optional<QString>,
                                                                   ExecutionResultSet) override
    {
        // An int is not a std::exception, so a handler that catches only that type would let it
        // through.
        if (m_how == How::whileCalled)
            throw 42;
        // The future is already finished when it is returned and holds the exception, which is
        // rethrown to whoever asks for the result.
        QPromise<std::expected<void, CleanupHistoryAppendError>> promise;
        promise.start();
        // The system error carries a code that can be turned into a message for the user. The
        // other exception has only its library's English text, which must not reach the warning.
        if (m_how == How::systemErrorThroughTheFuture)
            promise.setException(std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category())));
        else
            promise.setException(std::make_exception_ptr(std::out_of_range("number overflow parsing '1e400'")));
        promise.finish();
        return promise.future();
    }

private:
    How m_how;
};

} // namespace

TEST_F(CleanupViewModelTest, ARunWhoseHistorySinkThrowsStillEndsCompletedWithTheFailureAsItsWarning)
{
    using How = ThrowingCleanupHistorySink::How;
    const struct
    {
        How how;
        QString warning;
    } table[] = {
        // A library's own text is only logged; a system error says what it means.
        {How::throughTheFuture, QStringLiteral("操作记录未能保存：发生未知错误。")},
        {How::systemErrorThroughTheFuture, QStringLiteral("操作记录未能保存：磁盘空间不足。")},
        {How::whileCalled, QStringLiteral("操作记录未能保存：发生未知错误。")},
    };
    // Each row has its own model and executor, so the executor's call is always number 0. The
    // scanner is shared by all rows and gathers one call per row, so its newest call is the one to
    // finish.
    for (const auto &row : table) {
        auto executor = std::make_shared<ScriptedCleanupExecutor>();
        CleanupViewModel model(m_scanner, std::make_shared<ThrowingCleanupHistorySink>(row.how), executor,
                               &m_ignoreList);
        model.startScan();
        m_scanner->finish(m_scanner->calls().size() - 1, m_report);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == CleanupViewModel::Phase::completed; }));
        model.setSelected(true, caches());
        model.startCleanup();
        executor->finish(0, ScriptedCleanupExecutor::allMoved(executor->calls()[0].candidates,
                                                              QDateTime::currentDateTimeUtc().addSecs(1)));

        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return model.cleanupPhase() == CleanupViewModel::CleanupPhase::completed; }));
        EXPECT_EQ(model.historySaveWarning(), row.warning);
        // Losing the history record must not touch the outcome of the run: the receipt, the moved
        // count and the cleared selection are the same as after a successful save.
        EXPECT_TRUE(model.lastExecutionReceipt().has_value());
        EXPECT_EQ(model.lastExecutionReport()->movedCount, 4);
        EXPECT_TRUE(model.selectedCandidateIDSet().isEmpty());
    }
}
