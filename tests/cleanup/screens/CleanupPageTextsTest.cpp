/*
 * Checks the wording and figures of the clean-up screens by calling the text builders directly,
 * with no window or QML. The builders are fed small hand-made records and compared with the
 * Chinese strings shown to the user. Several come in two forms, a typed one and a QVariantMap, and
 * the tests read whichever exposes the value in question.
 */
#include "ByteCountFormatter.h"
#include "CleanupConfirmationText.h"
#include "CleanupResultRowText.h"
#include "ScanIntroductionScope.h"
#include "ScanProgressText.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanProgressTextTest, StageCountsTheLocationInProgressButNeverPassesTheTotal)
{
    struct Case
    {
        int completed;
        int total;
        const char16_t *stage;
        double fraction;
        int percent;
    };
    // The stage is completed + 1 held at the total, and the fraction is completed / total held at
    // 1: 5 of 4 gives min(6, 4) = 4, and 1.25 becomes 1. A total of 0 gives the preparing text and
    // zeros, and must not lead to a division by zero.
    const Case cases[]{
        {0, 0, u"正在准备", 0, 0},
        {3, 0, u"正在准备", 0, 0},
        {0, 4, u"第 1 / 4 项", 0, 0},
        {1, 4, u"第 2 / 4 项", 0.25, 25},
        {3, 4, u"第 4 / 4 项", 0.75, 75},
        {4, 4, u"第 4 / 4 项", 1, 100},
        {5, 4, u"第 4 / 4 项", 1, 100},
        {1, 3, u"第 2 / 3 项", 1.0 / 3, 33},
    };
    for (const Case &c : cases) {
        const CleanupScanProgress progress{QStringLiteral("用户日志"), c.completed, c.total, 0, 0};
        SCOPED_TRACE(testing::Message() << c.completed << "/" << c.total);
        EXPECT_EQ(ScanProgressText::stageText(progress), QString::fromUtf16(c.stage));
        EXPECT_DOUBLE_EQ(ScanProgressText::fraction(progress), c.fraction);
        EXPECT_EQ(ScanProgressText::percent(progress), c.percent);
    }
}

TEST(ScanProgressTextTest, FiguresUseGroupedCountsAndGigabytesOnly)
{
    const QVariantMap value =
        ScanProgressText::value({QStringLiteral("用户与应用缓存"), 1, 4, 12345, 3'000'000});
    EXPECT_EQ(value[QStringLiteral("inspectedText")].toString(), QStringLiteral("12,345"));
    const QString bytes = value[QStringLiteral("candidateBytesText")].toString();
    // 3,000,000 bytes are 0.003 GB. Only the unit and the leading zero are checked, so the number
    // of decimals may change without breaking this test.
    EXPECT_TRUE(bytes.endsWith(u"GB")) << bytes.toStdString();
    EXPECT_TRUE(bytes.startsWith(u"0.")) << bytes.toStdString();
    EXPECT_EQ(value[QStringLiteral("percentText")].toString(), QStringLiteral("25%"));
    // The view model's published map reads back as the same record.
    const CleanupScanProgress record{QStringLiteral("崩溃报告"), 2, 4, 7, 9};
    // The keys are the contract with `fromMap`. The numbers 2, 4, 7 and 9 all differ, so two
    // swapped fields would break the equality just as a renamed key would.
    const QVariantMap published{{QStringLiteral("currentLocation"), record.currentLocation},
                                {QStringLiteral("completedLocations"), 2},
                                {QStringLiteral("totalLocations"), 4},
                                {QStringLiteral("inspectedFileCount"), 7},
                                {QStringLiteral("candidateBytes"), 9}};
    EXPECT_EQ(ScanProgressText::fromMap(published), record);
}

TEST(CleanupConfirmationTextTest, MessageNamesCountSizePathsAndTheFilesToLookAtTwice)
{
    // The size comes from the formatter itself, so this test fixes the sentence around it and not
    // how sizes are written.
    const QString size = ByteCountFormatter::gigabytesAndTerabytes().string(1'500'000);
    EXPECT_EQ(CleanupConfirmationText::message(1, 1'500'000, QStringLiteral("/h/Library/Caches/a"), 0),
              u"共 1 个文件，预计 " + size +
                  u"。路径摘要：/h/Library/Caches/a。执行前会再次核对路径、文件类型和扫描时的文件身份。");
    // A last argument above 0 appends one more sentence after the fixed ending; the exact
    // comparison above shows that 0 leaves it out.
    const QString withReview = CleanupConfirmationText::message(1, 1'500'000, QStringLiteral("/h/a.dmg"), 1);
    EXPECT_TRUE(withReview.endsWith(u"执行前会再次核对路径、文件类型和扫描时的文件身份。 其中 1 个属于建议确认项目。"))
        << withReview.toStdString();

    // Paths are shown as they are, even when they look like placeholders; counts are grouped.
    const QString odd = CleanupConfirmationText::message(12345, 0, QStringLiteral("/h/%1/%2 x"), 0);
    // `QString::arg` replaces the lowest-numbered marker it finds, so a path put in before another
    // value would have its own %1 taken for one.
    EXPECT_TRUE(odd.startsWith(u"共 12,345 个文件")) << odd.toStdString();
    EXPECT_TRUE(odd.contains(u"路径摘要：/h/%1/%2 x。")) << odd.toStdString();
    EXPECT_EQ(CleanupConfirmationText::title(), QStringLiteral("确认将所选文件移到废纸篓？"));
}

// Builds a location whose files are already in descending size: a count of 3 gives 3000, 2000 and
// 1000 bytes. The check on the largest files leans on that order, since they are then simply the
// first ones.
CleanupScanResult resultWith(int candidateCount)
{
    CleanupScanResult result;
    result.id = QStringLiteral("user-caches");
    result.name = QStringLiteral("用户与应用缓存");
    result.fileCount = candidateCount;
    for (int index = 0; index < candidateCount; ++index) {
        CleanupFileCandidate candidate;
        candidate.setId(QString::number(index));
        candidate.setPath(QStringLiteral("/h/c/%1").arg(index));
        candidate.setAllocatedBytes(1000 * (candidateCount - index));
        result.candidates.append(candidate);
    }
    return result;
}

TEST(CleanupResultRowTextTest, TickBoxFollowsHowManyVisibleCandidatesAreTicked)
{
    struct Case
    {
        int selected;
        int visible;
        CleanupResultRowText::TickState state;
        const char *symbol;
        const char16_t *label;
        bool request;
        bool enabled;
    };
    // `request` is what a press asks for: true ticks, false clears. A half-ticked box, 2 of 4,
    // still asks to tick. With 0 of 0 both counts are equal, yet the box must not read as fully
    // ticked, and it is disabled because there is nothing to act on.
    const Case cases[]{
        {0, 4, CleanupResultRowText::TickState::none, "square", u"选择 用户与应用缓存", true, true},
        {2, 4, CleanupResultRowText::TickState::some, "minus.square.fill", u"选择 用户与应用缓存", true, true},
        {4, 4, CleanupResultRowText::TickState::all, "checkmark.square.fill", u"取消选择 用户与应用缓存", false, true},
        {0, 0, CleanupResultRowText::TickState::none, "square", u"选择 用户与应用缓存", true, false},
    };
    const CleanupScanResult result = resultWith(4);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " of " << c.visible);
        // The location keeps its four candidates in each case; those not visible are passed as
        // ignored, so 0 visible means 4 - 0 = 4 ignored.
        const CleanupResultRowText text = CleanupResultRowText::of(result, c.selected, c.visible, 4 - c.visible);
        EXPECT_EQ(text.tickState, c.state);
        EXPECT_EQ(text.tickSymbol, QLatin1String(c.symbol));
        EXPECT_EQ(text.tickAccessibleLabel, QString::fromUtf16(c.label));
        EXPECT_EQ(text.tickRequest, c.request);
        EXPECT_EQ(text.canTick, c.enabled);
        EXPECT_EQ(text.canReview, c.enabled);
        EXPECT_EQ(text.counterText, QStringLiteral("已选 %1 / 可见 %2").arg(c.selected).arg(c.visible));
    }
}

TEST(CleanupResultRowTextTest, IgnoredLineLargestFilesAndDetail)
{
    const CleanupScanResult many = resultWith(12);
    const QVariantMap row = CleanupResultRowText::value(many, 0, 10, 2);
    EXPECT_EQ(row[QStringLiteral("ignoredText")].toString(), QStringLiteral("精确忽略 2 项 · 原始候选 12"));
    const QVariantList largest = row[QStringLiteral("largestFiles")].toList();
    ASSERT_EQ(largest.size(), 5);
    for (qsizetype index = 0; index < largest.size(); ++index)
        EXPECT_EQ(largest[index].toMap()[QStringLiteral("path")].toString(), many.candidates[index].path());
    EXPECT_TRUE(row[QStringLiteral("hasDetail")].toBool());

    // With fewer than five files the list is just shorter, and with none ignored the line is empty
    // and not a zero count.
    const QVariantMap few = CleanupResultRowText::value(resultWith(3), 0, 3, 0);
    EXPECT_EQ(few[QStringLiteral("largestFiles")].toList().size(), 3);
    EXPECT_TRUE(few[QStringLiteral("ignoredText")].toString().isEmpty());

    // Nothing found and nothing unreadable: no detail to open.
    EXPECT_FALSE(CleanupResultRowText::of(resultWith(0), 0, 0, 0).hasDetail);
}

TEST(ScanIntroductionScopeTest, FourFixedPlacesInOrderWithDownloadsToReview)
{
    const QList<ScanIntroductionScope> scopes = ScanIntroductionScope::all();
    const QList<ScanIntroductionScope> expected{
        {QStringLiteral("用户与应用缓存"), QStringLiteral("~/Library/Caches"), CleanupRisk::safe},
        {QStringLiteral("用户日志"), QStringLiteral("~/Library/Logs"), CleanupRisk::safe},
        {QStringLiteral("崩溃报告"), QStringLiteral("~/Library/Application Support/CrashReporter"), CleanupRisk::safe},
        {QStringLiteral("下载的安装包"), QStringLiteral("~/Downloads 中的 DMG、PKG、ZIP、XIP、ISO"), CleanupRisk::review},
    };
    // Lists are compared position by position, so moving a place fails just as changing one does.
    EXPECT_EQ(scopes, expected);
    EXPECT_EQ(ScanIntroductionScope::values().last().toMap()[QStringLiteral("risk")].toString(),
              QStringLiteral("建议确认"));
}

} // namespace
