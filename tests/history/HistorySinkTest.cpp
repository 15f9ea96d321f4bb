/*
 * Checks what the cleanup and uninstall adapters write to the operation history when a finished
 * run is appended. Each test hands a sink an entry, a plan, an optional receipt and the results,
 * then reads the records back through the store that both sinks share. Together they cover a
 * matching receipt, a missing one, a receipt of another operation, equal completion times and an
 * undecodable history file.
 */
#include "CleanupOperationHistoryAdapter.h"
#include "HistoryFixtures.h"
#include "HistoryStoreFixture.h"
#include "UninstallOperationHistoryAdapter.h"
#include "UuidText.h"

#include <functional>

using namespace HistoryFixtures;

namespace {

// The members are initialised in declaration order: the store needs the paths and file access of
// the base class, and both sinks need the store, so it must stay above them.
class HistorySinkTest : public HistoryStoreFixture
{
protected:
    // Dereferences the load's outcome unchecked, so it suits only tests in which loading is
    // expected to succeed.
    QList<OperationHistoryRecord> storedRecords() { return awaited(store->load())->records; }

    std::shared_ptr<OperationHistoryStore> store = makeStore();
    CleanupOperationHistoryAdapter cleanupSink{store};
    UninstallOperationHistoryAdapter uninstallSink{store};
};

// A cleanup stopped by the user before its first item, a second after the fixture run: one aborted,
// one not executed.
std::pair<ExecutionResultSet, ExecutionReceipt> stoppedCleanup()
{
    ExecutionResultSet results = cleanupResults();
    results.wasUserAborted = true;
    // Moves the end from 07.875 to 08.875. The later completion is what puts this run at index 0
    // in the test below.
    results.completedAt = results.completedAt.addSecs(1);
    results.items[0].status = ExecutionReceiptItemStatus::aborted;
    results.items[0].reasonCode = ExecutionResultReasonCode::userCancelledAtBoundary;
    results.items[0].actualBytes = 0;
    results.items[1].status = ExecutionReceiptItemStatus::notExecuted;
    results.items[1].reasonCode = ExecutionResultReasonCode::notExecutedAfterUserCancellation;
    // The receipt is adjusted by hand to mirror the results. Its counters have to be reset because
    // receiptOf() had already counted the first item as succeeded. The reason texts stay untouched
    // on both sides, so they still agree.
    ExecutionReceipt receipt = cleanupReceipt();
    receipt.id = uuid("0E2D4C6B-8A9F-4B1C-9D2E-3F4A5B6C7D8F");
    receipt.completedAt = results.completedAt;
    receipt.wasUserAborted = true;
    receipt.succeededCount = 0;
    receipt.succeededBytes = 0;
    for (int i = 0; i < 2; ++i) {
        receipt.items[i].status = results.items[i].status;
        receipt.items[i].reasonCode = results.items[i].reasonCode;
        receipt.items[i].actualBytes = 0;
    }
    return {results, receipt};
}

} // namespace

// Appends an ordinary run and then a stopped one, each with a receipt that matches its plan and
// results.
TEST_F(HistorySinkTest, RecordsARunWithItsVerifiedReceipt)
{
    ASSERT_TRUE(awaited(cleanupSink.append(cleanupEntry(), cleanupPlan(), cleanupReceipt(), std::nullopt,
                                           cleanupResults())));
    const QList<OperationHistoryRecord> records = storedRecords();
    ASSERT_EQ(records.size(), 1);
    const OperationHistoryRecord &record = records[0];
    // The record gets an id of its own and does not reuse the entry's.
    EXPECT_NE(record.id, cleanupEntry().id);
    EXPECT_EQ(record.planID, cleanupPlan().id);
    EXPECT_EQ(record.receiptID, cleanupReceipt().id);
    EXPECT_EQ(record.domain, QStringLiteral("cleanup"));
    // Proves the receipt as source of the date: it has 07.875, the entry only 07.
    EXPECT_EQ(record.completedAt, cleanupReceipt().completedAt);
    EXPECT_EQ(record.summary.title, QStringLiteral("磁盘清理"));
    // The places used here are succeeded first and skipped third; the stopped run below fills the
    // fourth, aborted, and the fifth, not executed.
    EXPECT_EQ(record.summary.statusCounts, (OperationHistoryStatusCounts{1, 0, 1, 0, 0}));
    EXPECT_EQ(record.summary.actualSucceededBytes, 4096);
    EXPECT_EQ(record.detailAvailability, OperationHistoryDetailAvailability::complete);
    EXPECT_FALSE(record.detailMessage);
    EXPECT_EQ(record.plan, OperationHistoryPlanSnapshot::of(cleanupPlan()));
    EXPECT_EQ(record.receipt, OperationHistoryReceiptSnapshot::of(cleanupReceipt()));

    const auto [results, receipt] = stoppedCleanup();
    ASSERT_TRUE(awaited(cleanupSink.append(cleanupEntry(), cleanupPlan(), receipt, std::nullopt, results)));
    const OperationHistoryRecord stopped = storedRecords()[0];
    EXPECT_TRUE(stopped.summary.wasUserAborted);
    EXPECT_EQ(stopped.summary.statusCounts, (OperationHistoryStatusCounts{0, 0, 0, 1, 1}));
    EXPECT_EQ(stopped.summary.actualSucceededBytes, 0);
}

// Without a receipt the record keeps only a summary drawn from two sources. The altered name and
// the 123 bytes show that title and size come from the entry, since the results say 52428800
// bytes; the completion date and status counts come from the results.
TEST_F(HistorySinkTest, RecordsARunWithoutReceiptWithItsReason)
{
    UninstallHistoryEntry entry = uninstallEntry();
    entry.applicationName = QStringLiteral("编辑器 Pro");
    entry.movedBytes = 123;
    ASSERT_TRUE(awaited(uninstallSink.append(entry, uninstallPlan(), std::nullopt, std::nullopt, uninstallResults())));
    // The same run with an explicit reason, which has to appear in the message in place of the
    // general one about the failed receipt.
    ASSERT_TRUE(awaited(uninstallSink.append(entry, uninstallPlan(), std::nullopt, QStringLiteral("执行器返回未知结果：x"),
                                             uninstallResults())));

    const QList<OperationHistoryRecord> records = storedRecords();
    ASSERT_EQ(records.size(), 2);
    QStringList messages;
    for (const OperationHistoryRecord &record : records) {
        EXPECT_EQ(record.summary.title, QStringLiteral("编辑器 Pro"));
        EXPECT_EQ(record.domain, QStringLiteral("uninstall"));
        EXPECT_EQ(record.planID, uninstallPlan().id);
        EXPECT_FALSE(record.receiptID || record.plan || record.receipt);
        EXPECT_EQ(record.completedAt, uninstallResults().completedAt);
        EXPECT_EQ(record.summary.actualSucceededBytes, 123);
        EXPECT_TRUE(record.summary.wasUserAborted);
        EXPECT_EQ(record.summary.statusCounts, (OperationHistoryStatusCounts{1, 0, 0, 1, 0}));
        EXPECT_EQ(record.detailAvailability, OperationHistoryDetailAvailability::receiptUnavailable);
        messages.append(record.detailMessage.value_or(QString()));
    }
    // Both records complete at the same instant, so their order is not fixed by the appends.
    // Sorting makes the comparison independent of it.
    messages.sort();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("可信详情不可用：执行器返回未知结果：x"),
                                     QStringLiteral("可信详情不可用：收据构建失败")}));
}

TEST_F(HistorySinkTest, RefusesAReceiptOfAnotherOperation)
{
    // Each case spoils one field of an otherwise matching receipt, so a refusal can be put down to
    // that field. The plan id differs in its last digit only, E instead of F.
    const struct
    {
        const char *name;
        std::function<void(ExecutionReceipt &)> change;
    } cases[] = {
        {"plan id one digit off", [](ExecutionReceipt &r) { r.planID = uuid("6F1C2B1E-0D4A-4E55-9C3B-1A2B3C4D5E6E"); }},
        {"other domain", [](ExecutionReceipt &r) { r.domain = OperationPlanDomain::uninstall; }},
    };
    for (const auto &testCase : cases) {
        ExecutionReceipt receipt = cleanupReceipt();
        testCase.change(receipt);
        const auto appended =
            awaited(cleanupSink.append(cleanupEntry(), cleanupPlan(), receipt, std::nullopt, cleanupResults()));
        ASSERT_FALSE(appended) << testCase.name;
        EXPECT_EQ(appended.error().description(),
                  QStringLiteral("冻结计划与执行收据不属于同一次操作，记录已拒绝保存。"));
    }
    // The other sink is tried with a complete receipt of the cleanup run, where plan id and domain
    // are both foreign. The last check shows that none of the refused appends left a record.
    const auto mismatched = awaited(uninstallSink.append(uninstallEntry(), uninstallPlan(), cleanupReceipt(),
                                                         std::nullopt, uninstallResults()));
    EXPECT_FALSE(mismatched);
    EXPECT_TRUE(storedRecords().isEmpty());
}

// Identical input appended twice has to yield two records: neither the entry's id nor the
// receipt's id may be used to merge them.
TEST_F(HistorySinkTest, KeepsTwoRunsOfTheSameSecondAndNeverListsThem)
{
    ASSERT_TRUE(awaited(uninstallSink.append(uninstallEntry(), uninstallPlan(), uninstallReceipt(), std::nullopt,
                                             uninstallResults())));
    ASSERT_TRUE(awaited(uninstallSink.append(uninstallEntry(), uninstallPlan(), uninstallReceipt(), std::nullopt,
                                             uninstallResults())));
    const QList<OperationHistoryRecord> records = storedRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_NE(records[0].id, records[1].id);
    // With equal completion dates the order falls back to the id's text, ascending, which keeps
    // the list stable.
    EXPECT_LT(UuidText::of(records[0].id), UuidText::of(records[1].id));

    // The sinks' own load() stays empty although the store holds two records, so stored runs are
    // reached through the store alone.
    EXPECT_TRUE(awaited(cleanupSink.load()).isEmpty());
    EXPECT_TRUE(awaited(uninstallSink.load()).isEmpty());
}

TEST_F(HistorySinkTest, PassesOnTheStoresFailure)
{
    // Written after the store was constructed, so the append itself has to come across the broken
    // content.
    write(paths.historyFilePath, "not json");
    const auto appended =
        awaited(cleanupSink.append(cleanupEntry(), cleanupPlan(), cleanupReceipt(), std::nullopt, cleanupResults()));
    ASSERT_FALSE(appended);
    // Only the fixed start of the message is compared; what follows the colon is left open.
    EXPECT_TRUE(appended.error().description().startsWith(QStringLiteral("操作记录文件损坏或无法解码：")));
    // The failed append must not replace the file, or the user's unreadable history would be lost.
    EXPECT_EQ(read(paths.historyFilePath), QByteArray("not json"));
}
