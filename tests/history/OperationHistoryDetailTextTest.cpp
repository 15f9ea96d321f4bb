/*
 * Checks how a stored operation record becomes the words the history page shows. The first three
 * tests give single values (counts, a domain word, a notice) to OperationHistoryRecordText. The
 * rest build records or plans from the shared fixtures, change some fields and look at what
 * OperationHistoryDetailText makes of them. For a whole record that is either a plan with its
 * receipt, or an unavailable text with title, message and counts; the tests check both that the
 * right side is filled and that the other is empty.
 */
#include "HistoryFixtures.h"
#include "OperationHistoryDetailText.h"
#include "OperationHistoryRecordText.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace HistoryFixtures;

namespace {

const QString fallbackMessage = QStringLiteral("没有可验证的冻结计划与执行收据快照。");

OperationHistoryRecord completeRecord()
{
    // The call is qualified because the variable being declared is already in scope in its own
    // initialiser and would hide the fixture function of the same name.
    OperationHistoryRecord record = HistoryFixtures::record("00000000-0000-4000-8000-000000000001",
                                                            QStringLiteral("cleanup"), utc(2026, 3, 1, 0, 0, 0));
    record.detailAvailability = OperationHistoryDetailAvailability::complete;
    record.plan = OperationHistoryPlanSnapshot::of(cleanupPlan());
    record.receipt = OperationHistoryReceiptSnapshot::of(cleanupReceipt());
    return record;
}

// Takes the first row with the title. A title that is not there gives a marker instead of an empty
// string, so a missing row cannot pass for a row with an empty value.
QString valueOf(const QList<OperationHistoryDetailText::ValueRow> &rows, const QString &title)
{
    for (const auto &row : rows) {
        if (row.title == title)
            return row.value;
    }
    return QStringLiteral("<missing>");
}

} // namespace

TEST(OperationHistoryRecordTextTest, StatusLineWritesGroupedCountsAndUnknownForAbsentOnes)
{
    // By position: succeeded, failed, skipped, aborted, not executed. Zero is a known count and
    // prints as 0; a count without a value prints as 未知.
    OperationHistoryStatusCounts counts{1234, 0, std::nullopt, 2, std::nullopt};
    // The separator comes from the default locale, so the expectation follows the machine's
    // settings: with a comma, 1234 reads 1,234.
    const QString grouped = QStringLiteral("1") + QLocale().groupSeparator() + QStringLiteral("234");
    EXPECT_EQ(OperationHistoryRecordText::statusLine(counts),
              QStringLiteral("成功 %1 · 失败 0 · 跳过 未知 · 中止 2 · 未执行 未知").arg(grouped));
    EXPECT_EQ(OperationHistoryRecordText::statusLine({}),
              QStringLiteral("成功 未知 · 失败 未知 · 跳过 未知 · 中止 未知 · 未执行 未知"));
}

TEST(OperationHistoryRecordTextTest, DomainTitleAndSymbolTreatEveryOtherDomainAsCleanup)
{
    // The match is exact: "Uninstall" with a capital letter already falls through to the cleanup
    // title and symbol.
    const struct
    {
        const char *domain;
        const char *title;
        const char *symbol;
    } cases[] = {
        {"uninstall", "应用卸载", "shippingbox"},
        {"cleanup", "磁盘清理", "internaldrive"},
        {"Uninstall", "磁盘清理", "internaldrive"},
        {"somethingElse", "磁盘清理", "internaldrive"},
    };
    for (const auto &testCase : cases) {
        OperationHistoryRecord record;
        record.domain = QString::fromUtf8(testCase.domain);
        EXPECT_EQ(OperationHistoryRecordText::domainTitle(record), QString::fromUtf8(testCase.title)) << testCase.domain;
        EXPECT_EQ(OperationHistoryRecordText::domainSymbol(record), QString::fromUtf8(testCase.symbol));
    }
}

TEST(OperationHistoryRecordTextTest, CorruptionNoticesAreToldByTheirWords)
{
    // The first three rows hold a word for damage in simplified Chinese, traditional Chinese and
    // upper-case English; the last two are ordinary notices about migration and clearing.
    const struct
    {
        const char *notice;
        bool corrupt;
    } cases[] = {
        {"旧版清理记录损坏或无法解码：格式错误", true},
        {"舊版記錄損壞", true},
        {"Legacy file is CORRUPT", true},
        {"已迁移 3 条旧版卸载摘要；逐项详情不可用。", false},
        {"操作记录已清空；旧版迁移标记已保留，旧版文件不会再次导入。", false},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(OperationHistoryRecordText::isCorruptionNotice(QString::fromUtf8(testCase.notice)), testCase.corrupt)
            << testCase.notice;
}

TEST(OperationHistoryDetailTextTest, CompleteRecordShowsPlanAndRebuiltReceipt)
{
    const OperationHistoryRecord record = completeRecord();
    const auto text = OperationHistoryDetailText::of(record);
    ASSERT_TRUE(text.plan);
    ASSERT_TRUE(text.receipt);
    EXPECT_FALSE(text.unavailable);
    // The record stores just the snapshot; comparing with the original receipt shows that
    // rebuilding it loses nothing.
    EXPECT_EQ(*text.receipt, cleanupReceipt());
    EXPECT_EQ(valueOf(text.plan->values, QStringLiteral("计划项目")), QStringLiteral("2 项"));
    EXPECT_EQ(text.plan->coverageCards.size(), 2);
    // The second coverage record has a target path, which wins over its root.
    const auto &coverage = record.plan->coverageRecords;
    EXPECT_EQ(text.plan->coverageCards[0].path, coverage[0].rootPath);
    ASSERT_TRUE(coverage[1].targetPath);
    EXPECT_EQ(text.plan->coverageCards[1].path, *coverage[1].targetPath);
}

TEST(OperationHistoryDetailTextTest, RecordsWithoutTrustedDetailExplainWhy)
{
    OperationHistoryRecord unknownStatus = completeRecord();
    // One status word that cannot be read back spoils the whole receipt, and the intact plan is
    // then withheld too.
    unknownStatus.receipt->items[0].status = QStringLiteral("cancelled");
    unknownStatus.summary.statusCounts = {1, 0, 1, 0, 0};
    // 2048 bytes are 2 × 1024, which the check near the end of this test expects as 2 KB.
    unknownStatus.summary.actualSucceededBytes = 2048;

    OperationHistoryRecord withoutReceipt = completeRecord();
    withoutReceipt.detailAvailability = OperationHistoryDetailAvailability::receiptUnavailable;
    withoutReceipt.receipt.reset();
    withoutReceipt.plan.reset();
    withoutReceipt.detailMessage = QStringLiteral("可信详情不可用：收据与计划不一致");

    OperationHistoryRecord legacy = completeRecord();
    legacy.detailAvailability = OperationHistoryDetailAvailability::legacySummaryOnly;
    legacy.plan.reset();
    legacy.receipt.reset();
    legacy.detailMessage = QStringLiteral("旧版摘要不含逐项详情。");
    legacy.summary.statusCounts = {3, 1, std::nullopt, 0, std::nullopt};

    OperationHistoryRecord completeWithoutPlan = completeRecord();
    completeWithoutPlan.plan.reset();

    // An ASSERT inside the lambda leaves just the lambda, so the calls after a failed one still
    // run. The expected status line is computed from the record's own counts; the literal wording
    // is checked once below.
    const auto expectUnavailable = [](const char *name, const OperationHistoryRecord &record, const QString &title,
                                      const QString &message) {
        const auto text = OperationHistoryDetailText::of(record);
        EXPECT_FALSE(text.plan) << name;
        EXPECT_FALSE(text.receipt) << name;
        ASSERT_TRUE(text.unavailable) << name;
        EXPECT_EQ(text.unavailable->title, title) << name;
        EXPECT_EQ(text.unavailable->message, message) << name;
        EXPECT_EQ(text.unavailable->statusLine, OperationHistoryRecordText::statusLine(record.summary.statusCounts));
    };
    expectUnavailable("unknown status", unknownStatus, QStringLiteral("可信详情不可用"), fallbackMessage);
    expectUnavailable("receipt unavailable", withoutReceipt, QStringLiteral("可信详情不可用"),
                      *withoutReceipt.detailMessage);
    expectUnavailable("legacy", legacy, QStringLiteral("旧版摘要，详情不可用"), *legacy.detailMessage);
    expectUnavailable("complete without plan", completeWithoutPlan, QStringLiteral("可信详情不可用"), fallbackMessage);
    EXPECT_EQ(OperationHistoryDetailText::of(unknownStatus).unavailable->succeededText,
              QStringLiteral("实际成功处理：2 KB"));
    EXPECT_EQ(OperationHistoryDetailText::of(legacy).unavailable->statusLine,
              QStringLiteral("成功 3 · 失败 1 · 跳过 未知 · 中止 0 · 未执行 未知"));
}

TEST(OperationHistoryDetailTextTest, PlanItemsFollowTheirOrderAndShowIdentityExactly)
{
    OperationHistoryPlanSnapshot plan = OperationHistoryPlanSnapshot::of(uninstallPlan());
    ASSERT_EQ(plan.items.size(), 2);
    // The third item starts as a copy of the first and gets its own order and id below. The list
    // then holds orders 2, 0, 1 under the ids two, zero, one, and must come out as zero, one, two.
    plan.items.append(plan.items[0]);
    plan.items[0].order = 2;
    plan.items[0].id = QStringLiteral("two");
    plan.items[1].order = 0;
    plan.items[1].id = QStringLiteral("zero");
    plan.items[2].order = 1;
    plan.items[2].id = QStringLiteral("one");
    plan.items[2].parentApplication.reset();
    plan.items[2].identity.bundleIdentifier.reset();
    plan.items[2].identity.modifiedSeconds = 1700000000;
    // The text writes this count as it is after the point, without leading zeros, hence
    // 1700000000.5 below.
    plan.items[2].identity.modifiedNanoseconds = 5;
    // The fixture inode 9223372036854775813 is above 9223372036854775807, the largest signed
    // 64-bit value, so it has to be handled as unsigned to print correctly.
    plan.items[2].identity.inode = largeInode;
    plan.warnings.clear();
    plan.sourceScanContexts.clear();
    plan.coverageRecords.clear();

    const auto text = OperationHistoryDetailText::planText(plan);
    ASSERT_EQ(text.items.size(), 3);
    EXPECT_EQ(text.items[0].id, QStringLiteral("zero"));
    EXPECT_EQ(text.items[1].id, QStringLiteral("one"));
    EXPECT_EQ(text.items[2].id, QStringLiteral("two"));
    EXPECT_TRUE(text.items[0].positionText.startsWith(QStringLiteral("第 1 项 · ")));
    EXPECT_TRUE(text.items[2].positionText.startsWith(QStringLiteral("第 3 项 · ")));
    EXPECT_EQ(text.items[2].values.size(), 15);
    EXPECT_EQ(valueOf(text.values, QStringLiteral("覆盖记录")), QStringLiteral("0 项"));
    EXPECT_TRUE(text.warnings.isEmpty());
    EXPECT_TRUE(text.contextLines.isEmpty());
    EXPECT_TRUE(text.coverageCards.isEmpty());

    const auto &plain = text.items[1].values;
    // A missing bundle identifier keeps its row and shows a dash, so the count stays 15; a parent
    // application adds a sixteenth row.
    EXPECT_EQ(plain.size(), 15);
    EXPECT_EQ(valueOf(plain, QStringLiteral("Bundle ID")), QStringLiteral("—"));
    EXPECT_EQ(valueOf(plain, QStringLiteral("修改时间戳")), QStringLiteral("1700000000.5"));
    EXPECT_TRUE(valueOf(plain, QStringLiteral("设备 / inode")).endsWith(QStringLiteral(" / 9223372036854775813")));
    EXPECT_TRUE(valueOf(plain, QStringLiteral("分配 / 逻辑容量")).endsWith(QStringLiteral(" bytes")));

    // The leftover of the fixture belongs to its application.
    const auto &withParent = text.items[0].values;
    // items[1] was given order 0, so it is the entry that text.items[0] was made from.
    ASSERT_TRUE(plan.items[1].parentApplication);
    ASSERT_EQ(withParent.size(), 16);
    EXPECT_EQ(withParent.last().title, QStringLiteral("所属应用"));
    const auto &parent = *plan.items[1].parentApplication;
    EXPECT_EQ(withParent.last().value,
              QStringLiteral("%1 · %2 · %3").arg(parent.name, parent.bundleIdentifier, parent.path));
}
