/*
 * Takes the view model from scan to finished cleanup over real files, with only the history store
 * and the ignore-rule repository kept in memory. The stages depend on each other: the scan fills
 * the results, the selection is made from them, and the export and the run both work on what is
 * still selected. Scan and run are asynchronous, so the test waits in the event loop for a phase
 * change before it reads a result.
 */
#include "CleanupViewModel.h"
#include "DiskScanner.h"
#include "FileTreeBuilder.h"
#include "IgnoreListStore.h"
#include "InMemoryCleanupHistoryStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "TemporaryHome.h"
#include "TrashCleanupExecutor.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The whole road over a temporary home: the live scanner finds the files, an ignore rule added after
// the selection takes one file out of it, the plan is exported, the live executor moves the rest into
// the home's own Trash, the receipt passes its checks and the run is recorded.
TEST(CleanupViewModelRealFilesTest, ScansSelectsIgnoresExportsAndMovesFilesIntoTheTrash)
{
    TemporaryHome home;
    const StandardLocations locations = home.locations();
    FileTreeBuilder(locations.userCachesDirectory())
        .fileOfSize(QStringLiteral("app/one.cache"), 4096)
        .fileOfSize(QStringLiteral("app/two.cache"), 8192)
        .fileOfSize(QStringLiteral("app/kept.cache"), 2048);
    auto history = std::make_shared<InMemoryCleanupHistoryStore>();
    IgnoreListStore ignoreList(std::make_shared<InMemoryIgnoreRuleRepository>());
    // The model gets a plain pointer to the ignore list, so the list is declared before it and
    // outlives it.
    CleanupViewModel model(std::make_shared<DiskScanner>(locations), history,
                           std::make_shared<TrashCleanupExecutor>(locations), &ignoreList);

    model.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == CleanupViewModel::Phase::completed; }, 20000));
    // Taken by value, so all three candidates are still at hand for the final loop, whatever the
    // run does to the model.
    const CleanupScanResult caches = model.results().at(0);
    ASSERT_EQ(caches.candidates.size(), 3);
    model.setSelected(true, caches);
    ASSERT_EQ(model.selectedFileCount(), 3);

    const auto keptFile = std::ranges::find_if(
        caches.candidates, [](const CleanupFileCandidate &c) { return c.path().endsWith(u"kept.cache"); });
    ASSERT_NE(keptFile, caches.candidates.end());
    const CleanupFileCandidate kept = *keptFile;
    bool added = false;
    // The lambda captures nothing because it dies at the end of this statement while its coroutine
    // may still be suspended. The candidate is copied into the coroutine's frame; the list and the
    // flag are locals of the test.
    [](IgnoreListStore &list, CleanupFileCandidate candidate, bool &done) -> QCoro::Task<> {
        co_await list.add(IgnoreRule::cleanupCandidate(candidate));
        done = true;
    }(ignoreList, kept, added);
    ASSERT_TRUE(QTest::qWaitFor([&] { return added; }));
    model.reconcileIgnoredSelection();
    EXPECT_EQ(model.selectedFileCount(), 2);
    EXPECT_FALSE(model.selectedCandidateIDSet().contains(kept.id()));

    const auto exported = model.makeOperationPlanExport();
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(exported->plan.items.size(), 2);
    EXPECT_FALSE(exported->text.contains(kept.path()));

    model.startCleanup();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model.cleanupPhase() == CleanupViewModel::CleanupPhase::completed; }, 20000));

    ASSERT_TRUE(model.lastExecutionReceipt().has_value()) << model.receiptBuildErrorText().toStdString();
    EXPECT_EQ(model.lastExecutionReport()->movedCount, 2);
    // Export and cleanup each freeze a plan of their own, so the ids differ even though the
    // selection is the same.
    EXPECT_NE(model.frozenOperationPlan()->id, exported->plan.id);
    for (const CleanupFileCandidate &candidate : caches.candidates) {
        // True for one.cache and two.cache, false for kept.cache. Both ends are checked: a file
        // copied to the Trash but left in place would fail the first expectation.
        const bool moved = candidate.id() != kept.id();
        const QString inTrash =
            locations.trashDirectory() + u"/files/" + QFileInfo(candidate.path()).fileName();
        EXPECT_EQ(QFileInfo::exists(candidate.path()), !moved) << candidate.path().toStdString();
        EXPECT_EQ(QFileInfo::exists(inTrash), moved) << inTrash.toStdString();
    }
    ASSERT_EQ(history->appendCalls().size(), 1);
    EXPECT_EQ(history->appendCalls()[0].receipt, model.lastExecutionReceipt());
    EXPECT_EQ(history->appendCalls()[0].plan, model.frozenOperationPlan());
    EXPECT_EQ(history->appendCalls()[0].entry.movedCount, 2);
    EXPECT_EQ(model.cleanupHistory().size(), 1);
    EXPECT_TRUE(model.historySaveWarningText().isEmpty());
    EXPECT_TRUE(model.selectedCandidateIDSet().isEmpty());
}

} // namespace
