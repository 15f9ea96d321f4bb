/*
 * Takes SpaceAnalysisResultsViewModel through start, progress, cancel, clear and destruction, and
 * checks its phase, progress, outcome and expanded paths along the way. The fixture uses a gated
 * scanner that records each call and ends a scan only when the test calls finish(), so reports and
 * outcomes can be made to arrive late or after a clear. Results reach the model through the event
 * loop, which is why the tests wait or process events before they read it. The last test runs the
 * real scanner on a temporary tree and holds its first scan at a gate while a second one is
 * requested.
 */
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScanner.h"

#include "FileTreeBuilder.h"
#include "SpaceAnalysisGatedScanner.h"
#include "SpaceAnalysisOutcomeBuilder.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

SpaceAnalysisSharedOutcome spaceRunOutcome(const QString &scope, bool cancelled = false)
{
    return SpaceAnalysisOutcomeBuilder()
        .scope(scope)
        .entry(scope + u"/sub/big.mov", 300)
        .entry(scope + u"/own.txt", 10)
        .cancelled(cancelled)
        .build();
}

// Only the root and the inspected count vary, which is enough to tell one report from another.
SpaceAnalysisScanProgress spaceRunReport(const QString &root, qsizetype inspected)
{
    return {root, 0, 1, inspected, inspected * 10, 0};
}

const QList<SpaceAnalysisScope> spaceRunScopes{{u"s"_qs, u"/s"_qs, SpaceAnalysisScopeSource::chosenDirectory}};

class SpaceResultsRunTest : public testing::Test
{
protected:
    // The model goes first, so the outcomes handed out below find no model to change.
    ~SpaceResultsRunTest() override
    {
        // Every scan ends, so no awaiting task is left behind.
        model.reset();
        // This also covers scans that a test has ended itself, so finish() has to accept a second
        // call for the same index.
        for (qsizetype i = 0; i < qsizetype(scanner->calls.size()); ++i)
            scanner->finish(i, spaceRunOutcome(u"/end"_qs));
        QCoreApplication::processEvents();
    }

    // Delivers what is already queued and returns. It serves the checks that something does not
    // happen, where there is no condition to wait for.
    void processPosted() { QCoreApplication::processEvents(); }

    std::shared_ptr<SpaceAnalysisGatedScanner> scanner = std::make_shared<SpaceAnalysisGatedScanner>();
    // Held by pointer so that a test can destroy or replace the model in the middle of a scan. It
    // runs without an ignore list.
    std::unique_ptr<SpaceAnalysisResultsViewModel> model =
        std::make_unique<SpaceAnalysisResultsViewModel>(scanner, nullptr);
};

} // namespace

TEST_F(SpaceResultsRunTest, AScanRunsFromStartToFinishedWithItsRootsOpen)
{
    model->startScan({});
    EXPECT_EQ(model->phase(), SpaceAnalysisResultsViewModel::Phase::idle);
    EXPECT_TRUE(scanner->calls.empty()) << "no scope, no scan";

    const SpaceAnalysisSortDescriptor byName{SpaceAnalysisSortKey::name, true};
    model->setSortDescriptor(byName);
    model->setTypeGroup(SpaceAnalysisTypeGroup::video);
    model->setLargeFileRule({50});
    model->startScan(spaceRunScopes);
    ASSERT_EQ(scanner->calls.size(), 1u);
    EXPECT_EQ(scanner->calls[0].scopes, spaceRunScopes);
    EXPECT_EQ(model->phase(), SpaceAnalysisResultsViewModel::Phase::scanning);
    EXPECT_FALSE(model->progress().has_value());

    // The report is sent from the test itself, yet the model is given time to take it up through
    // the event loop.
    scanner->calls[0].progress(spaceRunReport(u"s"_qs, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->progress().has_value(); }));
    EXPECT_EQ(*model->progress(), spaceRunReport(u"s"_qs, 5));

    model->startScan(spaceRunScopes);
    EXPECT_EQ(scanner->calls.size(), 1u) << "a start while scanning is ignored";

    scanner->finish(0, spaceRunOutcome(u"/s"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == SpaceAnalysisResultsViewModel::Phase::finished; }));
    ASSERT_TRUE(model->outcome());
    EXPECT_FALSE(model->progress().has_value());
    // Finishing opens the scope roots only; /s/sub stays closed until it is toggled below.
    EXPECT_EQ(model->expandedPaths(), QSet<QString>{u"/s"_qs});

    // A new scan drops the old result at once; the user's choices stay.
    model->toggleExpansion(u"/s/sub"_qs);
    model->startScan(spaceRunScopes);
    EXPECT_EQ(model->phase(), SpaceAnalysisResultsViewModel::Phase::scanning);
    EXPECT_FALSE(model->outcome());
    // Both /s and the toggled /s/sub are gone, as the expansion belongs to the old result, unlike
    // sorting, type group and threshold.
    EXPECT_TRUE(model->expandedPaths().isEmpty());
    EXPECT_EQ(model->sortDescriptor(), byName);
    EXPECT_EQ(model->typeGroup(), SpaceAnalysisTypeGroup::video);
    EXPECT_EQ(model->largeFileRule().minimumBytes, 50);
}

TEST_F(SpaceResultsRunTest, ACancelledScanShowsItsPartialOutcome)
{
    model->startScan(spaceRunScopes);
    model->cancelScan();
    // Cancelling is only a request through the token the scanner holds. The phase stays at
    // scanning until the scanner hands back its partial outcome, and a new start is refused for as
    // long.
    EXPECT_TRUE(scanner->calls[0].cancellation.isCancelled());
    EXPECT_EQ(model->phase(), SpaceAnalysisResultsViewModel::Phase::scanning) << "until the scanner returns";
    model->startScan(spaceRunScopes);
    EXPECT_EQ(scanner->calls.size(), 1u);

    scanner->finish(0, spaceRunOutcome(u"/s"_qs, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == SpaceAnalysisResultsViewModel::Phase::cancelled; }));
    ASSERT_TRUE(model->outcome());
    EXPECT_TRUE(model->outcome()->summary().cancelled);
}

// Clearing frees the model for a new scan at once, although the old scan has not ended. Anything
// the old one still delivers has to be told apart from the new scan and dropped.
TEST_F(SpaceResultsRunTest, AClearedScanNeverComesBack)
{
    struct Case
    {
        const char *what;
        bool startAgain;
    };
    for (const Case &test : {Case{"cleared and left", false}, Case{"cleared and started again at once", true}}) {
        SCOPED_TRACE(test.what);
        // With the list emptied, index 0 is the old scan and index 1 the new one in both cases.
        scanner->calls.clear();
        model = std::make_unique<SpaceAnalysisResultsViewModel>(scanner, nullptr);
        model->startScan(spaceRunScopes);
        // No events run between this report and the clear, so whatever it queued is still pending
        // when the result is dropped.
        scanner->calls[0].progress(spaceRunReport(u"old"_qs, 1));
        model->clearResult();
        EXPECT_EQ(model->phase(), SpaceAnalysisResultsViewModel::Phase::idle);
        EXPECT_TRUE(scanner->calls[0].cancellation.isCancelled());
        if (test.startAgain)
            model->startScan(spaceRunScopes);

        // The old scan goes on reporting and returns its partial outcome after the clear.
        scanner->calls[0].progress(spaceRunReport(u"old"_qs, 2));
        scanner->finish(0, spaceRunOutcome(u"/old"_qs, true));
        processPosted();
        // The second pass delivers what handlers in the first one may have posted.
        processPosted();
        EXPECT_FALSE(model->progress().has_value());
        EXPECT_FALSE(model->outcome());
        if (!test.startAgain) {
            EXPECT_EQ(model->phase(), SpaceAnalysisResultsViewModel::Phase::idle);
            continue;
        }
        ASSERT_EQ(scanner->calls.size(), 2u);
        // The clear cancelled the token of the old scan only; each scan has its own.
        EXPECT_FALSE(scanner->calls[1].cancellation.isCancelled());
        EXPECT_EQ(model->phase(), SpaceAnalysisResultsViewModel::Phase::scanning);
        scanner->calls[1].progress(spaceRunReport(u"new"_qs, 3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->progress().has_value(); }));
        EXPECT_EQ(model->progress()->currentRoot, u"new"_qs);
        scanner->finish(1, spaceRunOutcome(u"/new"_qs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == SpaceAnalysisResultsViewModel::Phase::finished; }));
        EXPECT_EQ(model->outcome()->scopes().first().path, u"/new"_qs);
    }
}

// The signal marks each assignment, not each change of value. The first clear and the start both
// set an outcome that is already null, and each still counts.
TEST_F(SpaceResultsRunTest, EveryAssignmentOfTheOutcomeIsAnnounced)
{
    QSignalSpy outcomes(model.get(), &SpaceAnalysisResultsViewModel::outcomeChanged);
    model->clearResult();
    model->startScan(spaceRunScopes);
    scanner->finish(0, spaceRunOutcome(u"/s"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(model->outcome()); }));
    model->clearResult();
    EXPECT_EQ(outcomes.count(), 4) << "clear, start, apply, clear: none to none counts too";
}

TEST_F(SpaceResultsRunTest, ProgressAfterTheOutcomeIsDropped)
{
    model->startScan(spaceRunScopes);
    scanner->finish(0, spaceRunOutcome(u"/s"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(model->outcome()); }));
    scanner->calls[0].progress(spaceRunReport(u"late"_qs, 9));
    processPosted();
    EXPECT_FALSE(model->progress().has_value());
}

TEST_F(SpaceResultsRunTest, QuittingDuringAScanCancelsIt)
{
    model->startScan(spaceRunScopes);
    // The copy shares its state with the model's token, so it can be asked after the model is
    // gone.
    const CancellationToken cancellation = scanner->calls[0].cancellation;
    model.reset();
    EXPECT_TRUE(cancellation.isCancelled());
    // The outcome arrives after the model's destruction, and processing it must not reach the
    // destroyed object.
    scanner->finish(0, spaceRunOutcome(u"/s"_qs, true));
    processPosted();
}

TEST_F(SpaceResultsRunTest, ExpansionTogglesAndCoversOnlyFoldersWithChildren)
{
    model->expandAll();
    EXPECT_TRUE(model->expandedPaths().isEmpty()) << "nothing to expand without an outcome";
    // Toggling twice returns the set to what it was, even for a path no outcome contains.
    model->toggleExpansion(u"/anything"_qs);
    model->toggleExpansion(u"/anything"_qs);
    EXPECT_TRUE(model->expandedPaths().isEmpty());

    model->startScan(spaceRunScopes);
    scanner->finish(0, SpaceAnalysisOutcomeBuilder()
                           .scope(u"/s"_qs)
                           .entry(u"/s/a/b/leaf.txt"_qs, 1)
                           .directory(u"/s/empty"_qs)
                           .build());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(model->outcome()); }));
    model->expandAll();
    // /s/a/b holds only a file and /s/empty holds nothing, so neither has a child folder to show.
    EXPECT_EQ(model->expandedPaths(), (QSet<QString>{u"/s"_qs, u"/s/a"_qs})) << "leaf folders are left out";
    model->collapseAll();
    EXPECT_TRUE(model->expandedPaths().isEmpty());
}

namespace {

// The real scanner, with each scan's reports labelled by the scan's number; the first report of
// the first scan waits at a gate until the test opens it, so that scan is still walking meanwhile.
class SpaceRunLabellingScanner final : public SpaceAnalysisScanning
{
public:
    QFuture<SpaceAnalysisSharedOutcome> scan(QList<SpaceAnalysisScope> scopes, CancellationToken cancellation,
                                             SpaceAnalysisScanProgressHandler progress) override
    {
        // Numbered in the order of the calls: 0 is the scan that will be cleared, 1 the one
        // started after it.
        const int label = m_scans++;
        auto labelled = [this, label, progress = std::move(progress)](const SpaceAnalysisScanProgress &report) {
            {
                // The lock covers only this block. If it were still held at the gate, labels()
                // would block for as long as the first scan waits.
                const std::lock_guard lock(m_mutex);
                m_labels.push_back({label, report.currentRoot});
            }
            // exchange() lets just one report stop here; later reports of scan 0 find the flag set
            // and pass.
            if (label == 0 && !m_gateReached.exchange(true))
                m_gate.acquire();
            progress(report);
        };
        return m_inner.scan(std::move(scopes), std::move(cancellation), std::move(labelled));
    }

    bool gateReached() const { return m_gateReached; }
    void openGate() { m_gate.release(); }
    std::vector<std::pair<int, QString>> labels() const
    {
        const std::lock_guard lock(m_mutex);
        return m_labels;
    }

private:
    int m_scans = 0;
    std::atomic<bool> m_gateReached = false;
    // Starts with no permits, so acquire() blocks until openGate() releases one.
    QSemaphore m_gate;
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, QString>> m_labels;
    // Last, so that it waits for a running scan while the rest still exists.
    SpaceAnalysisScanner m_inner;
};

} // namespace

TEST(SpaceResultsRealScanner, AScanStartedRightAfterAClearWaitsForTheClearedOne)
{
    QTemporaryDir temporary;
    FileTreeBuilder files(temporary.path());
    for (int i = 0; i < 40; ++i)
        files.fileOfSize(QStringLiteral("tree/d%1/f").arg(i % 7), 4096 + i);
    const QList<SpaceAnalysisScope> scopes{
        {u"tree"_qs, files.path(QStringLiteral("tree")), SpaceAnalysisScopeSource::chosenDirectory}};
    auto scanner = std::make_shared<SpaceRunLabellingScanner>();
    SpaceAnalysisResultsViewModel model(scanner, nullptr);

    model.startScan(scopes);
    // From here on the first scan is known to be stuck inside its first report, so the clear and
    // the new start happen while it is unfinished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanner->gateReached(); }));
    model.clearResult();
    model.startScan(scopes);
    EXPECT_EQ(model.phase(), SpaceAnalysisResultsViewModel::Phase::scanning);
    scanner->openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == SpaceAnalysisResultsViewModel::Phase::finished; }, 20000));

    EXPECT_FALSE(model.outcome()->summary().cancelled) << "the outcome is the new scan's";
    const std::vector<std::pair<int, QString>> labels = scanner->labels();
    // Both scans append to one list, so scans that do not overlap leave all labels 0 before the
    // first 1. The check below that this is not the beginning makes sure the cleared scan reported
    // at all.
    const auto firstOfNew = std::find_if(labels.begin(), labels.end(), [](const auto &l) { return l.first == 1; });
    ASSERT_NE(firstOfNew, labels.end());
    ASSERT_NE(firstOfNew, labels.begin());
    EXPECT_TRUE(std::all_of(firstOfNew, labels.end(), [](const auto &l) { return l.first == 1; }))
        << "the scans never overlap";
    // The last report of the cleared scan names the cancelled state as its root, which shows that
    // it noticed the cancellation and came to its own end.
    EXPECT_EQ(std::prev(firstOfNew)->second, u"已取消"_qs) << "the cleared scan ended before the new one began";
}
