/*
 * Drives the history view model against an in-memory store and a trash opener with a preset
 * answer. Loading and clearing finish through the event loop, so tests start them and then wait,
 * while a trash request has its feedback set on return. Two channels are held apart: the load
 * state tells whether entries can be shown, and the feedback tells how a clear or trash request
 * went. The fixture holds store, opener and model separately, so a test can change the store
 * between loads or destroy the model while the store lives on.
 */
#include "HistoryFixtures.h"
#include "StandardLocations.h"
#include "InMemoryOperationHistoryStore.h"
#include "InjectedTrashOpener.h"
#include "OperationHistoryViewModel.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace HistoryFixtures;
using Phase = OperationHistoryLoadState::Phase;
using FeedbackKind = OperationHistoryViewModel::FeedbackKind;

namespace {

// The first text is the notice a successful clear leaves in the store, the second the feedback the
// model shows for it; the tests match both in full.
const QString clearNotice = QStringLiteral("操作记录已清空；旧版迁移标记已保留，旧版文件不会再次导入。");
const QString clearedFeedback = QStringLiteral("操作记录已清空。迁移标记已保留，旧版文件不会在下次启动时重新导入。");

// Newest first, which is why index 0 is the expected selection after a load.
QList<OperationHistoryRecord> threeRecords()
{
    return {
        record("00000000-0000-4000-8000-000000000003", QStringLiteral("cleanup"), utc(2026, 3, 3, 0, 0, 0)),
        record("00000000-0000-4000-8000-000000000002", QStringLiteral("uninstall"), utc(2026, 3, 2, 0, 0, 0)),
        record("00000000-0000-4000-8000-000000000001", QStringLiteral("cleanup"), utc(2026, 3, 1, 0, 0, 0)),
    };
}

class OperationHistoryViewModelTest : public testing::Test
{
protected:
    // Contents are given in order: entries, notices, a text that makes loading fail and a text
    // that makes clearing fail. Left as {}, the last two let the calls succeed.
    void makeModel(InMemoryOperationHistoryStore::Contents contents)
    {
        store = std::make_shared<InMemoryOperationHistoryStore>(std::move(contents));
        model = std::make_unique<OperationHistoryViewModel>(store, opener);
    }

    void loadAndWait()
    {
        model->load();
        // This works because load() enters the loading phase before it returns; otherwise the wait
        // would end at once on the old state. It ends on loaded and failed alike, so callers check
        // which.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->loadState().phase() != Phase::loading; }, 5000));
    }

    void clearAndWait()
    {
        model->clearConfirmed();
        // Success and failure both end in feedback, so the wait serves either outcome.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->feedback().has_value(); }, 5000));
    }

    std::shared_ptr<InMemoryOperationHistoryStore> store;
    std::shared_ptr<InjectedTrashOpener> opener = std::make_shared<InjectedTrashOpener>();
    std::unique_ptr<OperationHistoryViewModel> model;
};

} // namespace

TEST_F(OperationHistoryViewModelTest, LoadsOnceAtATimeAndSelectsTheNewest)
{
    makeModel({threeRecords(), {QStringLiteral("已迁移 3 条旧版卸载摘要；逐项详情不可用。")}, {}, {}});
    EXPECT_EQ(model->loadState(), OperationHistoryLoadState::idle());
    EXPECT_EQ(model->loadStateId(), QStringLiteral("idle"));
    EXPECT_FALSE(model->selectedEntry());

    // The second call comes while the first is still running and must not reach the store, as the
    // load count of 1 shows below.
    model->load();
    model->load();
    EXPECT_EQ(model->loadState(), OperationHistoryLoadState::loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->loadState() == OperationHistoryLoadState::loaded(); }, 5000));
    EXPECT_EQ(store->loadCount(), 1);
    EXPECT_EQ(model->entries(), threeRecords());
    EXPECT_EQ(model->notices(), store->contents().notices);
    EXPECT_EQ(model->selectedID(), threeRecords()[0].id);
    EXPECT_EQ(model->selectedEntry(), threeRecords()[0]);

    // A selection made by the user gives way to the newest record on the next load.
    model->setSelectedID(threeRecords()[2].id);
    EXPECT_EQ(model->selectedEntry(), threeRecords()[2]);
    loadAndWait();
    EXPECT_EQ(model->selectedID(), threeRecords()[0].id);
    EXPECT_EQ(store->loadCount(), 2);

    // An id that names no record selects nothing.
    model->setSelectedID(uuid("00000000-0000-4000-8000-0000000000FF"));
    EXPECT_FALSE(model->selectedEntry());
    EXPECT_FALSE(model->hasSelectedEntry());
}

TEST_F(OperationHistoryViewModelTest, AnEmptyHistorySelectsNothing)
{
    makeModel({});
    loadAndWait();
    // An empty history is a successful load, which keeps it apart from a failed one that also
    // shows no entries.
    EXPECT_EQ(model->loadState(), OperationHistoryLoadState::loaded());
    EXPECT_TRUE(model->entries().isEmpty());
    EXPECT_FALSE(model->selectedID());
}

TEST_F(OperationHistoryViewModelTest, AFailedLoadIsNeverAnEmptyHistory)
{
    makeModel({threeRecords(), {QStringLiteral("说明")}, {}, {}});
    // This load fills the model, so the failing one after it has entries, notices and a selection
    // to take away.
    loadAndWait();
    store->setContents({threeRecords(), {QStringLiteral("说明")}, QStringLiteral("第 3 字节附近不是有效的 JSON"), {}});
    loadAndWait();
    EXPECT_EQ(model->loadState(),
              OperationHistoryLoadState::failed(QStringLiteral("操作记录文件损坏或无法解码：第 3 字节附近不是有效的 JSON")));
    EXPECT_EQ(model->loadStateId(), QStringLiteral("failed"));
    EXPECT_TRUE(model->entries().isEmpty());
    EXPECT_TRUE(model->notices().isEmpty());
    EXPECT_FALSE(model->selectedID());
    // A failed load is told through the load state alone.
    EXPECT_FALSE(model->feedback());

    // Clearing from the failed state: the store forgets the damage and the page shows the empty history.
    clearAndWait();
    EXPECT_EQ(model->loadState(), OperationHistoryLoadState::loaded());
    EXPECT_TRUE(model->entries().isEmpty());
    EXPECT_EQ(model->notices(), QStringList{clearNotice});
    EXPECT_EQ(model->feedback(), clearedFeedback);
    EXPECT_EQ(model->feedbackKind(), FeedbackKind::success);
}

TEST_F(OperationHistoryViewModelTest, AFailedClearChangesOnlyTheFeedback)
{
    makeModel({threeRecords(), {}, {}, QStringLiteral("磁盘已满")});
    loadAndWait();
    // The middle record is chosen so that a reset to the newest, or to none, would show.
    model->setSelectedID(threeRecords()[1].id);
    clearAndWait();
    EXPECT_EQ(model->feedbackKind(), FeedbackKind::failure);
    EXPECT_EQ(model->feedback(), QStringLiteral("操作记录未能清空：操作记录无法保存：磁盘已满"));
    EXPECT_EQ(model->feedbackKindId(), QStringLiteral("failure"));
    EXPECT_EQ(model->entries(), threeRecords());
    EXPECT_EQ(model->selectedID(), threeRecords()[1].id);
    EXPECT_EQ(model->loadState(), OperationHistoryLoadState::loaded());

    // A new load starts without the old feedback.
    model->load();
    // Checked without a wait: the feedback has to be gone as soon as load() returns.
    EXPECT_FALSE(model->feedback());
}

TEST_F(OperationHistoryViewModelTest, ReportsTheTrashRequest)
{
    makeModel({{}, {}, QStringLiteral("坏了"), QStringLiteral("磁盘已满")});
    loadAndWait();
    // Kept for comparison, since neither the trash requests nor the failing clear may alter the
    // load state.
    const OperationHistoryLoadState failed = model->loadState();

    opener->setResult(false);
    model->openTrash();
    // The sentence says where the Trash is and how to restore from it without a file manager.
    EXPECT_EQ(model->feedback(),
              QStringLiteral("没有文件管理器响应，未能打开废纸篓。废纸篓位于 %1；可以用 trash-restore 命令或任意"
                             "文件管理器把其中的项目放回原处。")
                  .arg(StandardLocations::live().trashDirectory()));
    EXPECT_EQ(model->feedbackKind(), FeedbackKind::failure);
    EXPECT_EQ(model->loadState(), failed);

    clearAndWait();
    EXPECT_EQ(model->feedbackKind(), FeedbackKind::failure);
    opener->setResult(true);
    model->openTrash();
    EXPECT_EQ(model->feedback(), QStringLiteral("已请求文件管理器打开废纸篓。"));
    EXPECT_EQ(model->feedbackKind(), FeedbackKind::success);
    // Two openTrash calls make two requests: the refused one counts too, and the clear adds none.
    EXPECT_EQ(opener->requestCount(), 2);
    EXPECT_EQ(model->loadState(), failed);
}

TEST_F(OperationHistoryViewModelTest, AClearStartedBeforeThePageClosesStillHappens)
{
    makeModel({threeRecords(), {}, {}, {}});
    model->clearConfirmed();
    // The model is destroyed before the test runs the event loop, so the clear has to finish
    // without it. The wait therefore looks at the store instead of the feedback.
    model.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->contents().entries.isEmpty(); }, 5000));
    EXPECT_EQ(store->contents().notices, QStringList{clearNotice});
}
