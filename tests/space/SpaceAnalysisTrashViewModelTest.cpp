/*
 * Drives the trash model from ticking entries through freezing a plan to a finished receipt, with
 * real files and a mover that halts before each move. The hook counts a move in started and then
 * waits on gate, so a test knows which item is held and decides when it goes on. That makes it
 * possible to cancel, or to destroy the model, at an exact point of a run. The remaining tests
 * cover what the freeze leaves out and when a frozen plan is dropped.
 */
#include "SpaceAnalysisTrashViewModel.h"
#include "SpaceAnalysisTrashExecutor.h"

#include "FileTreeBuilder.h"
#include "FixedClock.h"
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "InjectedTrashMover.h"
#include "SpaceAnalysisByteCount.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Phase = SpaceAnalysisTrashViewModel::Phase;

// Real files under one scanned folder (the last re-check passes on them), a mover that answers
// only when the test lets each move through, and the model over both.
class SpaceTrashModelTest : public testing::Test
{
protected:
    // Counting comes before blocking: once started reaches n, the nth move is held and cannot have
    // happened yet. The hook blocks the thread it runs on, so moves must not run on the test
    // thread, which hands out the permits.
    SpaceTrashModelTest()
    {
        mover->setBeforeMove([this](const QString &) {
            ++started;
            gate.acquire();
        });
    }

    ~SpaceTrashModelTest() override
    {
        // A run still under way finds every later move let through.
        gate.release(100);
        // The hook uses started and gate through this, so a run must be over before the members
        // go. A test may have destroyed the model already, hence the null check.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !model || model->phase() != Phase::executing; }));
    }

    SpaceAnalysisEntry entry(const QString &name, qint64 allocated = 4096)
    {
        if (!QFile::exists(files.path(name)))
            files.file(name, "content");
        SpaceAnalysisEntry made;
        made.path = files.path(name);
        made.displayName = name;
        made.allocatedBytes = allocated;
        made.rootPath = files.root();
        return made;
    }

    bool finished() const
    {
        return QTest::qWaitFor([this] { return model->phase() == Phase::finished; });
    }

    QTemporaryDir temporary;
    FileTreeBuilder files{temporary.path() + u"/Scans"};
    FixedClock clock;
    std::shared_ptr<InjectedTrashMover> mover = std::make_shared<InjectedTrashMover>();
    std::atomic<int> started = 0;
    QSemaphore gate;
    IgnoreListStore ignoreList{std::make_shared<InMemoryIgnoreRuleRepository>()};
    // Holds a plain pointer to ignoreList, so it is declared after the list and destroyed before
    // it.
    std::unique_ptr<SpaceAnalysisTrashViewModel> model = std::make_unique<SpaceAnalysisTrashViewModel>(
        std::make_shared<SpaceAnalysisTrashExecutor>(mover, clock.clock()), &ignoreList, clock.clock());
};

} // namespace

// Stopping during item 1 of 3 lets that item finish and leaves two unexecuted, so the receipt is
// marked cancelled. Stopping during item 3 leaves nothing to skip, and the receipt counts as a
// complete run.
TEST_F(SpaceTrashModelTest, AStopHonouredBetweenItemsLeavesTheRestNotExecutedAndTicked)
{
    const QList<SpaceAnalysisEntry> entries{entry(u"a.bin"_qs), entry(u"b.bin"_qs), entry(u"c.bin"_qs)};
    const struct
    {
        int stopDuringItem;
        bool cancelled;
    } table[]{{1, true}, {3, false}};
    for (const auto &row : table) {
        // Model and files serve both rows, so the earlier run's receipt, phase and ticks are
        // cleared here. The second freeze needs the three files still on disk, which the injected
        // mover therefore must not remove.
        started = 0;
        model->setReceipt(std::nullopt);
        model->setPhase(Phase::idle);
        model->clearSelection();
        for (const SpaceAnalysisEntry &e : entries)
            model->toggleSelection(e);
        EXPECT_TRUE(model->canExecute());

        model->execute(entries);
        EXPECT_EQ(model->phase(), Phase::executing);
        EXPECT_FALSE(model->canExecute());
        EXPECT_TRUE(model->hasExecutionTask());
        gate.release(row.stopDuringItem - 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return started == row.stopDuringItem; }));
        // Cancelling must come before the permit. The other way round, the run could pass to the
        // next item before it sees the request.
        model->cancelExecution();
        gate.release(1);
        ASSERT_TRUE(finished());

        const SpaceAnalysisTrashReceipt receipt = model->receipt().value();
        ASSERT_EQ(receipt.items.size(), 3);
        EXPECT_EQ(receipt.cancelled, row.cancelled);
        EXPECT_EQ(receipt.movedCount(), row.stopDuringItem);
        for (qsizetype k = 0; k < 3; ++k) {
            const SpaceAnalysisTrashReceiptItem &item = receipt.items.at(k);
            EXPECT_EQ(item.path, entries.at(k).path);
            EXPECT_EQ(item.bytes, 4096);
            if (k < row.stopDuringItem) {
                EXPECT_TRUE(item.movedToTrash);
            } else {
                EXPECT_EQ(item.reasonCodeText(), u"execution.notExecuted.userCancellation"_qs);
                EXPECT_EQ(item.text, u"已取消，该项未执行。"_qs);
            }
        }
        QSet<QString> stillTicked;
        for (qsizetype k = row.stopDuringItem; k < 3; ++k)
            stillTicked.insert(entries.at(k).path);
        EXPECT_EQ(model->selection(), stillTicked);
        EXPECT_TRUE(model->planItems().isEmpty());
        EXPECT_FALSE(model->planFrozenAt().has_value());
        EXPECT_FALSE(model->hasExecutionTask());
        EXPECT_EQ(model->canExecute(), !stillTicked.isEmpty());
    }
}

TEST_F(SpaceTrashModelTest, AHardLinkPairCountsOnceInTheDeduplicatedTotalAndTwiceWithDuplicates)
{
    files.file(u"original.iso"_qs, "disc image").hardLink(u"copy.iso"_qs, u"original.iso"_qs);
    // The 300 MiB sizes are claims of the entries, not of the tiny files, so the totals below must
    // use the scan's figures.
    QList<SpaceAnalysisEntry> entries{entry(u"original.iso"_qs, 300 * 1024 * 1024),
                                      entry(u"copy.iso"_qs, 300 * 1024 * 1024), entry(u"vanished.iso"_qs)};
    for (SpaceAnalysisEntry &e : entries) {
        // The vanished entry joins the group as well, yet its 4096 bytes must appear in neither
        // total, since its file is gone before the freeze.
        e.linkGroupID = u"1:1"_qs;
        model->toggleSelection(e);
    }
    ASSERT_TRUE(QFile::remove(entries.at(2).path));

    model->execute(entries);
    ASSERT_EQ(model->phase(), Phase::executing);
    EXPECT_EQ(SpaceAnalysisTrashViewModel::deduplicatedBytes(model->planItems()), 300 * 1024 * 1024);
    EXPECT_EQ(model->selectedRawBytes(), 600 * 1024 * 1024);
    EXPECT_EQ(
        model->reviewNote(),
        u"已选择 3 项 · 计划已冻结：去重后合计 %1，含重复成员合计 %2 · 1 项因忽略列表或已非常规文件被排除 · "
        u"含硬链接成员：与另一路径共享同一物理文件，移入废纸篓后另一路径仍指向该文件"_qs.arg(
            SpaceAnalysisByteCount::text(300 * 1024 * 1024),
            SpaceAnalysisByteCount::text(600 * 1024 * 1024)));
    gate.release(2);
    ASSERT_TRUE(finished());
    // The receipt adds up each moved path, so the shared 300 MiB counts twice here even though the
    // plan's deduplicated total counted it once.
    EXPECT_EQ(model->receipt()->movedBytes(), 600 * 1024 * 1024);
    // The excluded entry stays ticked and the last freeze's exclusions are still told.
    EXPECT_EQ(model->selection(), QSet<QString>{entries.at(2).path});
    EXPECT_EQ(model->reviewNote(), u"已选择 1 项 · 1 项因忽略列表或已非常规文件被排除"_qs);
}

TEST_F(SpaceTrashModelTest, WhenEverySelectedEntryIsExcludedNothingStarts)
{
    const SpaceAnalysisEntry ignored = entry(u"kept.bin"_qs);
    const SpaceAnalysisEntry vanished = entry(u"vanished.bin"_qs);
    // Ticked but not passed to execute: it stays in the selection of 3, yet is not among the 2
    // counted as excluded.
    const SpaceAnalysisEntry notOffered = entry(u"other-scan.bin"_qs);
    for (const SpaceAnalysisEntry &e : {ignored, vanished, notOffered})
        model->toggleSelection(e);
    // The rule arrives after the tick; the freeze reads the rules as they stand.
    ASSERT_TRUE(ignoreList.isOperational());
    ignoreList.add(IgnoreRule::fixedPath(ignored.path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ignoreList.ruleCount() == 1; }));
    ASSERT_TRUE(QFile::remove(vanished.path));
    QSignalSpy phaseChanges(model.get(), &SpaceAnalysisTrashViewModel::phaseChanged);

    model->execute({ignored, vanished});
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_TRUE(phaseChanges.isEmpty());
    EXPECT_FALSE(model->hasExecutionTask());
    EXPECT_TRUE(model->planItems().isEmpty());
    EXPECT_EQ(model->planExcludedCount(), 2);
    // An empty plan still counts as frozen, which is why the note can show both totals as zero.
    EXPECT_EQ(model->planFrozenAt(), clock.now());
    EXPECT_EQ(model->selection().size(), 3);
    EXPECT_EQ(
        model->reviewNote(),
        u"已选择 3 项 · 计划已冻结：去重后合计 %1，含重复成员合计 %1 · 2 项因忽略列表或已非常规文件被排除"_qs
            .arg(SpaceAnalysisByteCount::text(0)));
    EXPECT_EQ(started, 0);
}

TEST_F(SpaceTrashModelTest, TickingAnIgnoredEntryChangesNothingWhileAnyOtherTickDropsTheFrozenPlan)
{
    const SpaceAnalysisEntry ignored = entry(u"kept.bin"_qs);
    const SpaceAnalysisEntry other = entry(u"other.bin"_qs);
    const SpaceAnalysisEntry vanished = entry(u"vanished.bin"_qs);
    ASSERT_TRUE(ignoreList.isOperational());
    ignoreList.add(IgnoreRule::fixedPath(ignored.path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ignoreList.ruleCount() == 1; }));
    model->toggleSelection(other);
    model->toggleSelection(vanished);
    ASSERT_TRUE(QFile::remove(vanished.path));
    // Returns the number of planned items: only other remains, the vanished file is excluded, and
    // the ignored one was never ticked.
    ASSERT_EQ(model->freezePlan({ignored, other, vanished}), 1);
    EXPECT_EQ(model->planExcludedCount(), 1);

    QSignalSpy selectionChanges(model.get(), &SpaceAnalysisTrashViewModel::selectionChanged);
    QSignalSpy planChanges(model.get(), &SpaceAnalysisTrashViewModel::planChanged);
    model->toggleSelection(ignored);
    EXPECT_EQ(model->selection(), (QSet<QString>{other.path, vanished.path}));
    EXPECT_EQ(model->planItems().size(), 1);
    EXPECT_EQ(model->planExcludedCount(), 1);
    EXPECT_TRUE(selectionChanges.isEmpty());
    EXPECT_TRUE(planChanges.isEmpty());

    // The entry unticked here was not in the plan, yet the plan is dropped and the excluded count
    // returns to 0, because both described the former selection.
    model->toggleSelection(vanished);
    EXPECT_EQ(model->selection(), QSet<QString>{other.path});
    EXPECT_TRUE(model->planItems().isEmpty());
    EXPECT_EQ(model->planExcludedCount(), 0);
    EXPECT_FALSE(model->planFrozenAt().has_value());
    EXPECT_EQ(model->phaseTitle(), u"未开始"_qs);
}

TEST_F(SpaceTrashModelTest, AModelDestroyedDuringAMoveWaitsForThatItemAndStartsNoOther)
{
    const QList<SpaceAnalysisEntry> entries{entry(u"a.bin"_qs), entry(u"b.bin"_qs)};
    for (const SpaceAnalysisEntry &e : entries)
        model->toggleSelection(e);
    model->execute(entries);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started == 1; }));

    // The permit has to be given first: destroying the model blocks this thread until the current
    // item is done, so it could not be released afterwards.
    gate.release(1);
    model.reset();
    EXPECT_EQ(mover->movedPaths(), QList<QString>{entries.at(0).path});
    // The run resumes without its model and records the rest as not executed.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(mover->requestedPaths(), QList<QString>{entries.at(0).path});
}
