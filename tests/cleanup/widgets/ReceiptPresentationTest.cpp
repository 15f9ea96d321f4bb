/*
 * Checks how an execution receipt is turned into what the user reads: status labels, the receipt's
 * rows and totals, the completion headline and the text for a receipt that could not be built.
 * Receipts come from ReceiptFixtures, or from receiptOf() where a test needs its own mix of
 * statuses, and go through the of() functions, whose results are compared field by field. Tests
 * that format numbers or dates first create a ChineseLocale, on which the separators and date
 * order depend.
 */
#include "CleanupCompletionText.h"
#include "ChineseLocale.h"
#include "CleanupWidgetTexts.h"
#include "ExecutionReceiptBuildError.h"
#include "ExecutionReceiptText.h"
#include "ReceiptFixtures.h"
#include "ReceiptStatusStyle.h"

#include <QLocale>

#include <gtest/gtest.h>

using ReceiptFixtures::item;
using enum ExecutionReceiptItemStatus;

namespace {

// Starts from the empty fixture, so ids and times are set, there is no warning and the byte totals
// stay at zero whatever the entries hold. Use it for tests about statuses and counts, not about
// total sizes. The size is read before the list is moved.
ExecutionReceipt receiptOf(QList<ExecutionReceiptItem> items, bool wasUserAborted = false)
{
    ExecutionReceipt receipt = ReceiptFixtures::empty();
    receipt.expectedItemCount = items.size();
    for (const ExecutionReceiptItem &entry : items)
        receipt.succeededCount += entry.status == succeeded ? 1 : 0;
    receipt.items = std::move(items);
    receipt.wasUserAborted = wasUserAborted;
    return receipt;
}

} // namespace

TEST(ReceiptStatusStyle, EachStatusHasOneTitleSymbolAndColour)
{
    // Listed in the order that allCases() returns, because the loop below matches the two by
    // index.
    const ToneLabel expected[]{
        {QStringLiteral("成功"), QStringLiteral("checkmark.circle.fill"), ThemeTone::healthy},
        {QStringLiteral("失败"), QStringLiteral("xmark.octagon.fill"), ThemeTone::danger},
        {QStringLiteral("已跳过"), QStringLiteral("shield.slash.fill"), ThemeTone::warning},
        {QStringLiteral("中止"), QStringLiteral("stop.circle.fill"), ThemeTone::warning},
        {QStringLiteral("未执行"), QStringLiteral("minus.circle.fill"), ThemeTone::secondary},
    };
    const QList<ExecutionReceiptItemStatus> statuses = allCases<ExecutionReceiptItemStatus>();
    // Stops the test if a status is added, before the loop could read past the five expected
    // labels.
    ASSERT_EQ(statuses.size(), 5);
    for (qsizetype i = 0; i < statuses.size(); ++i)
        EXPECT_EQ(ReceiptStatusStyle::of(statuses[i]), expected[i]) << i;

    EXPECT_EQ(ExecutionReceiptText::domainTitle(OperationPlanDomain::cleanup), u"磁盘清理");
    EXPECT_EQ(ExecutionReceiptText::domainTitle(OperationPlanDomain::uninstall), u"应用卸载");
    // The category's own identifier does not show: "user-logs" here and "user-caches" in the item
    // rows further down share one title.
    EXPECT_EQ(ExecutionReceiptText::categoryTitle(OperationPlanItemCategory::cleanup(QStringLiteral("user-logs"))), u"清理候选");
    EXPECT_EQ(ExecutionReceiptText::categoryTitle(OperationPlanItemCategory::residue(AppResidueKind::preferences)), u"卸载残留");
    EXPECT_EQ(ExecutionReceiptText::categoryTitle(OperationPlanItemCategory::applicationBundle()), u"应用本体");
}

TEST(ExecutionReceiptText, AnEmptyReceiptStillShowsEveryStatusAndTheNotice)
{
    ChineseLocale locale;
    const ExecutionReceiptText text = ExecutionReceiptText::of(ReceiptFixtures::empty());
    // Zero is written with a unit, not left blank.
    EXPECT_EQ(text.expectedBytesText, u"0 KB");
    EXPECT_EQ(text.succeededBytesText, u"0 KB");
    ASSERT_EQ(text.statusCells.size(), 5);
    // The same status order as in the style table above; a status with no entries keeps its cell
    // and counts 0.
    const char16_t *names[]{u"成功 0 项", u"失败 0 项", u"已跳过 0 项", u"中止 0 项", u"未执行 0 项"};
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(text.statusCells[i].countText, u"0");
        EXPECT_EQ(text.statusCells[i].accessibleName, QString::fromUtf16(names[i]));
    }
    EXPECT_TRUE(text.warningTexts.isEmpty());
    EXPECT_TRUE(text.items.isEmpty());
}

TEST(ExecutionReceiptText, MetadataCountsAndRowsFollowTheReceipt)
{
    ChineseLocale locale;
    ExecutionReceipt receipt = ReceiptFixtures::large(1234);
    // These fields are overwritten after the receipt was built. The entries add up to 5,054,464
    // bytes, yet the text must say 1 KB, which shows that the total is read from the receipt and
    // not summed again from the items.
    receipt.wasUserAborted = true;
    receipt.expectedBytes = 1023;
    const ExecutionReceiptText text = ExecutionReceiptText::of(receipt);

    EXPECT_EQ(text.expectedBytesText, u"1 KB");
    // The visible count is grouped in thousands, while the accessible name spells the number
    // without a separator.
    EXPECT_EQ(text.statusCells[0].countText, u"1,234");
    EXPECT_EQ(text.statusCells[0].accessibleName, u"成功 1234 项");
    EXPECT_EQ(text.items.size(), 1234);
    ASSERT_EQ(text.warningTexts.size(), 1);
    EXPECT_EQ(text.warningTexts[0], u"文件仍在废纸篓时占用的空间可能尚未释放，可用空间不会立即完全增加。");

    QStringList titles, values;
    for (const ExecutionReceiptText::ValueRow &row : text.metadataRows) {
        titles << row.title;
        values << row.value;
        // The two id rows are the ones set in a monospaced font, recognised here by the end of
        // their title.
        EXPECT_EQ(row.monospaced, row.title.endsWith(u" ID")) << row.title.toStdString();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("收据 ID"), QStringLiteral("计划 ID"), QStringLiteral("计划领域"),
                                   QStringLiteral("执行开始"), QStringLiteral("执行完成"), QStringLiteral("计划项目"),
                                   QStringLiteral("用户中止")}));
    // Ids are shown in upper case and without the braces that QUuid prints by default.
    EXPECT_EQ(values[0], u"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F");
    EXPECT_EQ(values[1], u"A0B1C2D3-E4F5-4A6B-9C8D-7E6F5A4B3C2D");
    EXPECT_EQ(values[2], u"磁盘清理");
    // Just the year and month are compared, since the start is a UTC time and the day or hour
    // shown can depend on the machine's zone. 3 May, 14:05 UTC falls in May in every zone.
    EXPECT_TRUE(values[3].startsWith(u"2024年5月")) << values[3].toStdString();
    EXPECT_EQ(values[5], u"1,234 项");
    EXPECT_EQ(values[6], u"是");
    // The text is a snapshot of the receipt, so the changed flag shows up after another call to
    // of().
    receipt.wasUserAborted = false;
    EXPECT_EQ(ExecutionReceiptText::of(receipt).metadataRows[6].value, u"否");
}

TEST(ExecutionReceiptText, ItemRowsKeepTheReceiptOrderAndNumberFromOne)
{
    ChineseLocale locale;
    ExecutionReceiptItem first = item(0, notExecuted, 500);
    first.originalPath = QStringLiteral("/home/u/Library/Caches/%1 报告.log");
    first.reasonText = QStringLiteral("用户停止后未执行。");
    // The entry with order 2 stands first in the list on purpose. Rows must keep the list's
    // sequence, while the number shown is order + 1, so the first row reads 3 and the second reads
    // 1.
    const ExecutionReceipt receipt = receiptOf({item(2, succeeded), first});
    const ExecutionReceiptText text = ExecutionReceiptText::of(receipt);

    ASSERT_EQ(text.items.size(), 2);
    EXPECT_EQ(text.items[0].positionText, u"第 3 项 · 清理候选");
    const ExecutionReceiptText::ItemRow &row = text.items[1];
    EXPECT_EQ(row.positionText, u"第 1 项 · 清理候选");
    EXPECT_EQ(row.statusTitle, u"未执行");
    EXPECT_EQ(row.symbol, u"minus.circle.fill");
    EXPECT_EQ(row.tone, ThemeTone::secondary);
    // 500 bytes are shown as 1 KB, so a small file does not look empty; the 0 KB beside it is a
    // real zero, as nothing was moved.
    EXPECT_EQ(row.estimatedText, u"预计 1 KB");
    EXPECT_EQ(row.actualText, u"实际 0 KB");
    EXPECT_EQ(row.reasonCode, u"execution.notExecuted.userCancellation");
    // The path's "%1" stays as written; the reason ends its sentence, so no comma follows it.
    EXPECT_EQ(row.accessibleName, u"第 1 项，清理候选，未执行，路径 /home/u/Library/Caches/%1 报告.log，预计 1 KB，"
                                  u"实际 0 KB，原因 用户停止后未执行。原因代码 execution.notExecuted.userCancellation");
}

// The stop flag decides the title first; otherwise it depends on whether all, some or none of the
// items succeeded. The tint is judged separately: a failure gives danger even in a stopped run,
// while a stop, a skipped or a not executed item gives warning. The Trash can be opened as soon as
// one item was moved.
TEST(CleanupCompletionText, OutcomeDecidesTitleDetailTintAndEmblem)
{
    ChineseLocale locale;
    // The name is printed with a failing check, since the rows share the same four expectations.
    struct Row
    {
        const char *name;
        ExecutionReceipt receipt;
        const char16_t *title;
        ThemeTone tone;
        const char *emblem;
        bool canOpenTrash;
    };
    // The last row separates title from tint: one moved and one aborted item without the stop flag
    // count as partly done, with the exclamation mark, yet the tone stays healthy. With the flag
    // set, as in "stopped with everything moved", the tone is warning although no item went wrong.
    const Row rows[]{
        {"all moved", ReceiptFixtures::allMoved(), u"清理完成", ThemeTone::healthy, "checkmark", true},
        {"one failed", receiptOf({item(0, succeeded), item(1, failed)}), u"清理完成，部分项目未处理", ThemeTone::danger,
         "exclamationmark", true},
        {"none moved", receiptOf({item(0, failed), item(1, skipped)}), u"清理完成，没有项目成功处理", ThemeTone::danger,
         "exclamationmark", false},
        {"stopped", ReceiptFixtures::aborted(), u"清理已按用户请求中止", ThemeTone::warning, "stop.fill", true},
        {"stopped after a failure", receiptOf({item(0, failed), item(1, aborted)}, true), u"清理已按用户请求中止",
         ThemeTone::danger, "stop.fill", false},
        {"stopped with everything moved", receiptOf({item(0, succeeded)}, true), u"清理已按用户请求中止",
         ThemeTone::warning, "stop.fill", true},
        {"only skipped", receiptOf({item(0, succeeded), item(1, skipped)}), u"清理完成，部分项目未处理",
         ThemeTone::warning, "exclamationmark", true},
        {"only not executed", receiptOf({item(0, succeeded), item(1, notExecuted)}), u"清理完成，部分项目未处理",
         ThemeTone::warning, "exclamationmark", true},
        {"aborted items alone do not tint", receiptOf({item(0, succeeded), item(1, aborted)}), u"清理完成，部分项目未处理",
         ThemeTone::healthy, "exclamationmark", true},
    };
    for (const Row &row : rows) {
        const CleanupCompletionText text = CleanupCompletionText::of(row.receipt);
        EXPECT_EQ(text.title, QString::fromUtf16(row.title)) << row.name;
        EXPECT_EQ(text.tone, row.tone) << row.name;
        EXPECT_EQ(text.emblemSymbol, QLatin1String(row.emblem)) << row.name;
        EXPECT_EQ(text.canOpenTrash, row.canOpenTrash) << row.name;
    }

    // Both numbers come from the receipt's counts and are grouped from a thousand on.
    EXPECT_EQ(CleanupCompletionText::of(ReceiptFixtures::allMoved()).detail, u"计划 3 项，成功移入废纸篓 3 项。");
    EXPECT_EQ(CleanupCompletionText::of(ReceiptFixtures::large(1234)).detail, u"计划 1,234 项，成功移入废纸篓 1,234 项。");
    // With nothing moved, the counts give way to a sentence that sends the reader to the receipt
    // for the reasons.
    EXPECT_EQ(CleanupCompletionText::of(receiptOf({item(0, failed)})).detail,
              u"没有项目移入废纸篓。下方收据逐项说明失败、跳过、中止或未执行原因。");
}

TEST(ExecutionReceiptFailure, ShowsTheBuildErrorOrAStoredDescriptionVerbatim)
{
    // The item id contains %1 to show that it is still there in the finished description.
    const ExecutionReceiptBuildError error = ExecutionReceiptBuildError::unknownExecutionResult(QStringLiteral("item-%1"));
    // The function takes a QVariant that holds either the error object or an already stored text.
    // The object yields its description, a string comes back unchanged, and an invalid variant
    // yields an empty text.
    EXPECT_EQ(CleanupWidgetTexts::receiptBuildErrorDescription(QVariant::fromValue(error)), error.description());
    EXPECT_TRUE(error.description().contains(u"item-%1"));
    EXPECT_EQ(CleanupWidgetTexts::receiptBuildErrorDescription(QStringLiteral("执行器返回未知结果：x")), u"执行器返回未知结果：x");
    EXPECT_TRUE(CleanupWidgetTexts::receiptBuildErrorDescription(QVariant()).isEmpty());
}
