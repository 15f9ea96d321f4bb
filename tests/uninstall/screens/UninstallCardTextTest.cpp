/*
 * Checks the wording of the uninstall cards without loading any QML: progress, completion, and the
 * cancelled or failed scan. Progress and outcome cases are table rows that pair an input with the
 * exact strings, numbers and tones expected from it. The text classes are called directly, while a
 * few checks go through UninstallCardTexts, which takes QVariant values and returns maps for QML.
 * Strings are compared in full, so a changed wording must be changed here too.
 */
#include "ChineseLocale.h"
#include "UninstallCardTexts.h"
#include "UninstallCompletionText.h"
#include "UninstallProgressText.h"
#include "UninstallScreenTestSupport.h"
#include "UninstallerStatusCardText.h"

#include <QList>

#include <gtest/gtest.h>

using UninstallScreenTestSupport::uninstallReceipt;

namespace {

using S = ExecutionReceiptItemStatus;

} // namespace

TEST(UninstallProgressText, FractionPercentAndCountsFollowTheProgress)
{
    ChineseLocale locale;
    struct Row
    {
        const char *name;
        UninstallProgress progress;
        double fraction;
        const char16_t *percent;
        const char16_t *countLine;
        const char16_t *moved;
        const char16_t *failures;
    };
    // The percentage is cut, not rounded: 2 / 3 is 66.67 and shows 66%, 1234 / 2000 is 61.7 and
    // shows 61%. Bytes are given in decimal gigabytes, so 2'500'000'000 is 2.5 GB and 1'200'000 is
    // 0.0012 GB. A total of zero gives the fraction 0.0. For 5 of 3 the fraction stops at 1.0, yet
    // the count line still reports the 5.
    const Row rows[]{
        {"idle", UninstallProgress::idle(), 0.0, u"0%", u"已处理 0 / 0 项", u"0 GB", u"0"},
        {"two of three truncates",
         {u"/Applications/A.app"_qs, 2, 3, 2'500'000'000, 1},
         2.0 / 3.0,
         u"66%",
         u"已处理 2 / 3 项",
         u"2.5 GB",
         u"1"},
        {"below a gigabyte stays in GB",
         {u"x"_qs, 1, 3, 1'200'000, 0},
         1.0 / 3.0,
         u"33%",
         u"已处理 1 / 3 项",
         u"0.0012 GB",
         u"0"},
        {"grouped counts",
         {u"x"_qs, 1234, 2000, 0, 1500},
         0.617,
         u"61%",
         u"已处理 1,234 / 2,000 项",
         u"0 GB",
         u"1,500"},
        {"all done", {u"x"_qs, 3, 3, 0, 0}, 1.0, u"100%", u"已处理 3 / 3 项", u"0 GB", u"0"},
        // A count past the total (a late report) never draws past the end of the bar.
        {"count past the total", {u"x"_qs, 5, 3, 0, 0}, 1.0, u"100%", u"已处理 5 / 3 项", u"0 GB", u"0"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const UninstallProgressText text = UninstallProgressText::of(row.progress);
        // Allows a difference of a few units in the last place, since 2.0 / 3.0 has no exact
        // double.
        EXPECT_DOUBLE_EQ(text.fraction, row.fraction);
        EXPECT_EQ(text.percentText, QString::fromUtf16(row.percent));
        EXPECT_EQ(text.countLine, QString::fromUtf16(row.countLine));
        EXPECT_EQ(text.movedBytesText, QString::fromUtf16(row.moved));
        EXPECT_EQ(text.failureCountText, QString::fromUtf16(row.failures));
    }
    // QML hands over whatever it holds; anything but a progress reads as the idle one.
    const QVariantMap idle = UninstallCardTexts::progress(QVariant());
    // The idle progress shows a prompt where the path would be.
    EXPECT_EQ(idle.value(u"currentPath"_qs).toString(), u"准备卸载");
    EXPECT_EQ(idle.value(u"percentText"_qs).toString(), u"0%");
}

TEST(UninstallCompletionText, OutcomeSymbolTitleAndTintFollowTheReceipt)
{
    ChineseLocale locale;
    struct Row
    {
        const char *name;
        ExecutionReceipt receipt;
        const char16_t *applicationName;
        // Follows the first receipt item, which stands for the bundle, and goes together with the
        // symbol, the title and offersReturn.
        bool moved;
        const char *symbol;
        const char16_t *title;
        // Follows the whole receipt: in these rows a failed item gives danger, otherwise a
        // skipped, unexecuted or aborted one gives warning, and with none of these the tone is
        // healthy. So {succeeded, failed, succeeded} has the check mark of a moved bundle in the
        // danger tone.
        ThemeTone tone;
        // The first number counts the receipt's items and the second the succeeded ones:
        // {succeeded, failed, succeeded} gives 3 and 2.
        const char16_t *detail;
    };
    // An empty receipt has no first item, so the bundle counts as kept; nothing failed or was
    // skipped either, so the tone stays healthy.
    const Row rows[]{
        {"everything moved", uninstallReceipt({S::succeeded, S::succeeded, S::succeeded}), u"Fixture", true,
         "checkmark.circle.fill", u"Fixture 已移到废纸篓", ThemeTone::healthy,
         u"计划 3 项，成功移入废纸篓 3 项。"},
        {"bundle kept, nothing failed", uninstallReceipt({S::skipped, S::notExecuted}), u"Fixture", false,
         "exclamationmark.triangle.fill", u"应用本体已保留", ThemeTone::warning,
         u"计划 2 项，成功移入废纸篓 0 项。"},
        // The tint and the symbol are decided apart.
        {"bundle moved, a leftover failed", uninstallReceipt({S::succeeded, S::failed, S::succeeded}),
         u"Fixture", true, "checkmark.circle.fill", u"Fixture 已移到废纸篓", ThemeTone::danger,
         u"计划 3 项，成功移入废纸篓 2 项。"},
        {"bundle moved, a leftover skipped", uninstallReceipt({S::succeeded, S::skipped}), u"Fixture", true,
         "checkmark.circle.fill", u"Fixture 已移到废纸篓", ThemeTone::warning,
         u"计划 2 项，成功移入废纸篓 1 项。"},
        {"stopped after every executed item succeeded", uninstallReceipt({S::succeeded, S::aborted}, true),
         u"Fixture", true, "checkmark.circle.fill", u"Fixture 已移到废纸篓", ThemeTone::warning,
         u"计划 2 项，成功移入废纸篓 1 项。"},
        {"a failure outranks a stop", uninstallReceipt({S::failed, S::notExecuted}, true), u"Fixture", false,
         "exclamationmark.triangle.fill", u"应用本体已保留", ThemeTone::danger,
         u"计划 2 项，成功移入废纸篓 0 项。"},
        {"no execution report: the word for an application", uninstallReceipt({S::succeeded}), u"", true,
         "checkmark.circle.fill", u"应用 已移到废纸篓", ThemeTone::healthy,
         u"计划 1 项，成功移入废纸篓 1 项。"},
        {"an empty receipt keeps the bundle", uninstallReceipt({}), u"Fixture", false,
         "exclamationmark.triangle.fill", u"应用本体已保留", ThemeTone::healthy,
         u"计划 0 项，成功移入废纸篓 0 项。"},
        // A name is inserted once and never read as a placeholder.
        {"a name with a placeholder", uninstallReceipt({S::succeeded}), u"%1 %2 <b>", true,
         "checkmark.circle.fill", u"%1 %2 <b> 已移到废纸篓", ThemeTone::healthy,
         u"计划 1 项，成功移入废纸篓 1 项。"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const UninstallCompletionText text =
            UninstallCompletionText::of(row.receipt, QString::fromUtf16(row.applicationName));
        EXPECT_EQ(text.applicationMoved, row.moved);
        EXPECT_EQ(text.offersReturn, !row.moved);
        EXPECT_EQ(text.symbol, QLatin1String(row.symbol));
        EXPECT_EQ(text.title, QString::fromUtf16(row.title));
        EXPECT_EQ(themeToneName(text.tone), themeToneName(row.tone));
        EXPECT_EQ(text.detail, QString::fromUtf16(row.detail));
        // No save warning is passed to of() here, so the line must stay empty.
        EXPECT_TRUE(text.historyWarningLine.isEmpty());
    }
}

TEST(UninstallCompletionText, HistoryWarningLineOnlyWithAWarningAndGroupedCounts)
{
    ChineseLocale locale;
    // More than 999 items, so that both counts in the detail line need a thousands separator.
    QList<ExecutionReceiptItemStatus> many(1200, S::succeeded);
    // The warning contains %1, which must come out unchanged: the inserted message must not be
    // treated as a template again.
    const QVariantMap card = UninstallCardTexts::completion(QVariant::fromValue(uninstallReceipt(many)),
                                                            u"A"_qs, u"磁盘已满（%1）"_qs);
    EXPECT_EQ(card.value(u"detail"_qs).toString(), u"计划 1,200 项，成功移入废纸篓 1,200 项。");
    EXPECT_EQ(card.value(u"historyWarningLine"_qs).toString(),
              u"处理已完成，但本地记录保存失败：磁盘已满（%1）");
    // In the map the tone is a name rather than an enum value, so QML can use it as a key into
    // AppTheme.
    EXPECT_EQ(card.value(u"tone"_qs).toString(), u"healthy");
    EXPECT_FALSE(card.value(u"offersReturn"_qs).toBool());
}

TEST(UninstallerStatusCardText, CancelledAndFailedScansEachHaveTheirCard)
{
    const UninstallerStatusCardText cancelled = UninstallerStatusCardText::cancelled();
    EXPECT_EQ(cancelled.title, u"应用扫描已取消");
    EXPECT_EQ(cancelled.message, u"没有移动或修改任何应用与文件。");
    EXPECT_EQ(cancelled.symbol, u"xmark.circle.fill");
    EXPECT_EQ(cancelled.tone, ThemeTone::warning);
    EXPECT_EQ(cancelled.actionTitle, u"重新扫描");

    // The caller's failure text becomes the message word for word, while the title names the
    // outcome and the action offers a retry.
    const UninstallerStatusCardText failed =
        UninstallerStatusCardText::failed(u"无法读取 /Applications：权限不足"_qs);
    EXPECT_EQ(failed.title, u"应用扫描未完成");
    EXPECT_EQ(failed.message, u"无法读取 /Applications：权限不足");
    EXPECT_EQ(failed.symbol, u"exclamationmark.triangle.fill");
    EXPECT_EQ(failed.tone, ThemeTone::danger);
    EXPECT_EQ(failed.actionTitle, u"重试");
}
