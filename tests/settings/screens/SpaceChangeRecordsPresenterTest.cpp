#include "SpaceChangeRecordsPresenter.h"
#include "ChineseLocale.h"
#include "SpaceChangeRecordsFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Condition = SpaceChangeStoreCondition;

// The clear button is off only with no record in a sound store; any damaged store can be cleared,
// even with no record loaded. Counts are written with the locale's grouping.
TEST(SpaceChangeRecordsPresenter, EnablesClearingOverCountAndCondition)
{
    ChineseLocale chinese;
    const Condition conditions[]{Condition::ready, Condition::corrupt, Condition::migrationFailed,
                                 Condition::saltMissing};
    for (const qint64 count : {qint64(0), qint64(1), qint64(12345)}) {
        for (const Condition condition : conditions) {
            SCOPED_TRACE(testing::Message() << count << " records, condition " << int(condition));
            EXPECT_EQ(SpaceChangeRecordsPresenter::canClear(count, condition),
                      count > 0 || condition != Condition::ready);
            EXPECT_EQ(SpaceChangeRecordsPresenter::conditionText(condition).isEmpty(),
                      condition == Condition::ready);
        }
    }
    EXPECT_EQ(SpaceChangeRecordsPresenter::countLine(12345), u"已保留 12,345 条记录");
    EXPECT_EQ(SpaceChangeRecordsPresenter::clearAccessibleValue(12), u"当前 12 条记录");
    EXPECT_EQ(SpaceChangeRecordsPresenter::confirmationTitle(0), u"清除全部 0 条空间变化记录？");
    EXPECT_EQ(SpaceChangeRecordsPresenter::conditionText(Condition::corrupt),
              u"历史记录文件无法读取或校验失败；原文件已保留，可在确认后清除并重新开始。");
    EXPECT_EQ(SpaceChangeRecordsPresenter::conditionText(Condition::migrationFailed),
              u"记录由更新版本的 Mire Lune 生成，本版本无法安全读取；原文件已保留，可在确认后清除。");
    EXPECT_EQ(SpaceChangeRecordsPresenter::conditionText(Condition::saltMissing),
              u"本地随机盐缺失，无法核对范围可比性；记录文件已保留，可在确认后清除并重新开始。");
}

// A clear that fails keeps every record and shows the failure; the next press of the clear button
// hides the failure before the confirmation opens, cancelling keeps it hidden, and a clear that
// succeeds leaves a sound store with no record and the button off.
TEST(SpaceChangeRecordsPresenter, AFailedClearShowsTheFailureUntilTheNextPress)
{
    SpaceChangeRecordsFixture fixture;
    std::unique_ptr<SpaceChangeHistoryStore> store = fixture.makeStore(Condition::ready, 12);
    ASSERT_EQ(store->snapshotCount(), 12);
    SpaceChangeRecordsPresenter presenter;
    presenter.setHistory(store.get());
    EXPECT_TRUE(presenter.canClear());
    EXPECT_FALSE(presenter.clearFailed());
    EXPECT_FALSE(presenter.showsConfirmation());

    fixture.blockHistoryWrites();
    presenter.requestClear();
    EXPECT_TRUE(presenter.showsConfirmation());
    EXPECT_EQ(presenter.confirmationTitle(), u"清除全部 12 条空间变化记录？");
    presenter.confirmClear();
    EXPECT_TRUE(presenter.clearFailed());
    EXPECT_FALSE(presenter.showsConfirmation());
    EXPECT_EQ(presenter.recordCount(), 12);
    EXPECT_EQ(store->condition(), Condition::ready);

    bool failureShownWhenAsked = true;
    QObject::connect(&presenter, &SpaceChangeRecordsPresenter::showsConfirmationChanged, &presenter,
                     [&] { failureShownWhenAsked = presenter.clearFailed(); });
    presenter.requestClear();
    EXPECT_TRUE(presenter.showsConfirmation());
    EXPECT_FALSE(failureShownWhenAsked);
    presenter.dismissConfirmation();
    EXPECT_FALSE(presenter.clearFailed());
    EXPECT_EQ(presenter.recordCount(), 12);

    fixture.unblockHistoryWrites();
    QSignalSpy records(&presenter, &SpaceChangeRecordsPresenter::recordsChanged);
    presenter.requestClear();
    presenter.confirmClear();
    EXPECT_FALSE(presenter.clearFailed());
    EXPECT_GE(records.count(), 1);
    EXPECT_EQ(presenter.recordCount(), 0);
    EXPECT_FALSE(presenter.canClear());
    EXPECT_EQ(presenter.conditionText(), QString());
}

// A damaged store offers the clear with no record loaded and clears to a sound, empty store.
TEST(SpaceChangeRecordsPresenter, ADamagedStoreClearsToZeroRecords)
{
    for (const Condition condition :
         {Condition::corrupt, Condition::migrationFailed, Condition::saltMissing}) {
        SCOPED_TRACE(int(condition));
        SpaceChangeRecordsFixture fixture;
        std::unique_ptr<SpaceChangeHistoryStore> store = fixture.makeStore(condition, 3);
        ASSERT_EQ(store->condition(), condition);
        SpaceChangeRecordsPresenter presenter;
        presenter.setHistory(store.get());
        EXPECT_EQ(presenter.conditionText(), SpaceChangeRecordsPresenter::conditionText(condition));
        EXPECT_TRUE(presenter.canClear());
        presenter.requestClear();
        presenter.confirmClear();
        EXPECT_FALSE(presenter.clearFailed());
        EXPECT_EQ(store->condition(), Condition::ready);
        EXPECT_EQ(presenter.recordCount(), 0);
        EXPECT_FALSE(presenter.canClear());
    }
}
