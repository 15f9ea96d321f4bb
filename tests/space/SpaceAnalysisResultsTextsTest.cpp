/*
 * Pins down the exact wording and numbers shown with scan results: percentages, widths and palette
 * slots of the capacity bar, the texts for slices, tree rows and large files, and the stored words
 * of the result segments. The functions are called with values built by hand, without a scan or a
 * view model. Tests of SpaceAnalysisResultsTexts hold a ChineseLocale while they compare, whereas
 * the percentage text is checked to ignore the default locale.
 */
#include "SpaceAnalysisResultsTexts.h"
#include "SpaceAnalysisCapacityBarLayout.h"
#include "SpaceAnalysisPercentageText.h"
#include "SpaceAnalysisResultsSegment.h"

#include "ChineseLocale.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace {

// The name is what follows the last slash, so /s/b.iso gives b.iso. Logical and allocated size
// start out equal, and a test changes one of them where the difference matters.
SpaceAnalysisEntry spaceTextEntry(const QString &path, qint64 allocatedBytes)
{
    SpaceAnalysisEntry entry;
    entry.path = path;
    entry.displayName = path.mid(path.lastIndexOf(u'/') + 1);
    entry.allocatedBytes = allocatedBytes;
    entry.logicalBytes = allocatedBytes;
    entry.rootPath = QStringLiteral("/s");
    return entry;
}

SpaceAnalysisCapacitySegment spaceTextSegment(const QString &name, qint64 bytes, double fraction)
{
    return {QStringLiteral("/s/") + name, name, bytes, fraction, false};
}

} // namespace

TEST(SpaceAnalysisPercentageText, WritesSharesWithOneDecimalAndNothingForInvalidFractions)
{
    struct Case
    {
        double fraction;
        const char *text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Zero, negative and non-finite values all read 0%. A positive share below 0.001 reads <0.1%
    // even where rounding would give 0.1, as with 0.000999; from 0.001 on it has one decimal.
    for (const Case &c :
         {Case{0, "0%"}, Case{-1, "0%"}, Case{-0.0, "0%"}, Case{nan, "0%"}, Case{infinity, "0%"},
          Case{-infinity, "0%"}, Case{0.0004, "<0.1%"}, Case{0.000999, "<0.1%"}, Case{0.001, "0.1%"},
          Case{0.1234, "12.3%"}, Case{0.5, "50.0%"}, Case{1, "100.0%"}}) {
        EXPECT_EQ(SpaceAnalysisPercentageText::text(c.fraction), QString::fromLatin1(c.text)) << c.fraction;
    }
}

TEST(SpaceAnalysisPercentageText, NeverUsesTheLocalesDecimalComma)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SpaceAnalysisPercentageText::text(0.1234), QStringLiteral("12.3%"));
    // The default locale applies to the whole process, so it is set to the C locale before other
    // tests run. EXPECT does not return early, so this line is reached even after a mismatch.
    QLocale::setDefault(QLocale::c());
}

TEST(SpaceAnalysisCapacityBarLayout, SharesTheTrackLessGapsWithATwoPointMinimum)
{
    struct Case
    {
        const char *name;
        double trackWidth;
        QList<double> fractions;
        QList<double> widths;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Gaps of one point come off the track first. With 103 points and three slices 101 remain:
    // 0.75 gives 75.75 and 0.2499 gives 25.2399, while 0.0001 would give 0.0101 and is raised to
    // 2. The other slices do not shrink to make up for that, so the sum can exceed the track.
    const QList<Case> cases{
        {"one slice fills the track", 300, {1.0}, {300}},
        {"two halves share the track less one gap", 101, {0.5, 0.5}, {50, 50}},
        {"a tiny share is still two points", 103, {0.0001, 0.75, 0.2499}, {2, 75.75, 25.2399}},
        {"a zero or broken fraction is two points", 50, {0, nan, -0.5}, {2, 2, 2}},
        {"ten tiny slices overflow a narrow track", 20, QList<double>(10, 0.1), QList<double>(10, 2)},
        {"no slices", 300, {}, {}},
    };
    for (const Case &c : cases) {
        const QList<double> widths = SpaceAnalysisCapacityBarLayout::segmentWidths(c.trackWidth, c.fractions);
        ASSERT_EQ(widths.size(), c.widths.size()) << c.name;
        for (qsizetype i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths.at(i), c.widths.at(i), 1e-9) << c.name << " slice " << i;
    }
    // The overflow the track has to clip: ten two-point slices and nine gaps on twenty points.
    const QList<double> crowded = SpaceAnalysisCapacityBarLayout::segmentWidths(20, QList<double>(10, 0.1));
    // Ten slices of 2 points and nine gaps of 1 need 29 points where only 20 exist.
    EXPECT_GT(std::accumulate(crowded.begin(), crowded.end(), 0.0) + 9 * SpaceAnalysisCapacityBarLayout::gap,
              20);
}

TEST(SpaceAnalysisCapacityBarLayout, APathKeepsItsPaletteSlotAndPathsSpreadOverAllFour)
{
    // Collects the slots seen over 200 different paths, so that the final count shows that none of
    // the four stays unused.
    QSet<int> usedSlots;
    for (int i = 0; i < 200; ++i) {
        const QString path = QStringLiteral("/home/user/文件夹 %1").arg(i);
        const int slot = SpaceAnalysisCapacityBarLayout::paletteIndex(path);
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 4);
        // The slot depends on the text of the path, so a folder keeps its colour each time the bar
        // is drawn.
        EXPECT_EQ(SpaceAnalysisCapacityBarLayout::paletteIndex(QString(path)), slot);
        usedSlots.insert(slot);
    }
    EXPECT_EQ(usedSlots.size(), 4);
}

TEST(SpaceAnalysisResultsTexts, TheTextAlternativeAndTheLegendNameEverySliceWithItsShare)
{
    ChineseLocale locale;
    SpaceAnalysisCapacitySegment rest{QStringLiteral("/s#other"), QStringLiteral("其他"), 1'000, 0.0004,
                                      true};
    // The second name contains markup, which has to come out unchanged: the text is plain and
    // nothing is escaped.
    const QList<SpaceAnalysisCapacitySegment> segments{
        spaceTextSegment(QStringLiteral("影片"), 3'000'000, 0.5),
        spaceTextSegment(QStringLiteral("<b>x</b>"), 0, 0), rest};
    EXPECT_EQ(SpaceAnalysisResultsTexts::capacityTextAlternative(segments),
              QStringLiteral("影片 50.0%，<b>x</b> 0%，其他 <0.1%"));
    EXPECT_EQ(SpaceAnalysisResultsTexts::capacityTextAlternative({}), QString());
    EXPECT_EQ(SpaceAnalysisResultsTexts::capacityLegendValue(segments.at(0)),
              QStringLiteral("3 MB，占已统计总量 50.0%"));
}

TEST(SpaceAnalysisResultsTexts, ATreeRowSaysWhetherItIsReadableThenItsTotalsWithGroupedCounts)
{
    ChineseLocale locale;
    // isReadable is left untouched here, so the first expectation also fixes that a node counts as
    // readable by default.
    SpaceAnalysisTreeNode node;
    node.path = QStringLiteral("/s/a");
    node.displayName = QStringLiteral("a");
    node.totalBytes = 2'500'000;
    node.fileCount = 12'345;
    node.childDirectoryCount = 3;
    EXPECT_EQ(SpaceAnalysisResultsTexts::treeRowValue(node),
              QStringLiteral("可读，累计 2.5 MB，直属文件 12,345 项，子目录 3 个"));
    node.isReadable = false;
    node.totalBytes = 0;
    node.fileCount = 0;
    node.childDirectoryCount = 0;
    EXPECT_EQ(SpaceAnalysisResultsTexts::treeRowValue(node),
              QStringLiteral("不可读，累计 0 KB，直属文件 0 项，子目录 0 个"));
}

TEST(SpaceAnalysisResultsTexts, TheSpokenValueOfALargeFileListsWhatAppliesInOrder)
{
    ChineseLocale locale;
    // Built in local time, so the expected 08:07 holds in every time zone. The 30 seconds are cut
    // off in the text.
    const QDateTime localMorning(QDate(2026, 5, 3), QTime(8, 7, 30), Qt::LocalTime);

    SpaceAnalysisEntry plain = spaceTextEntry(QStringLiteral("/s/影片/a.mov"), 150'000'000);
    plain.modifiedAt = localMorning;

    // Takes up no space now but has a logical size of 2 GB, and belongs to a link group as well,
    // so both remarks must appear, the placeholder first. No modification time is set, which gives
    // the wording for an unknown date.
    SpaceAnalysisEntry both = spaceTextEntry(QStringLiteral("/s/b.iso"), 0);
    both.logicalBytes = 2'000'000'000;
    both.isDatalessPlaceholder = true;
    both.linkGroupID = QStringLiteral("1:2");

    // The %1 in the path would be replaced if the text were put together by arg() calls one after
    // another; it must survive as it is.
    SpaceAnalysisEntry linked = spaceTextEntry(QStringLiteral("/s/%1 <b>x</b>"), 60'000'000);
    linked.linkGroupID = QStringLiteral("1:3");
    linked.modifiedAt = localMorning;

    struct Case
    {
        const char *name;
        SpaceAnalysisEntry entry;
        QString value;
    };
    const QList<Case> cases{
        {"dated plain file", plain, QStringLiteral("150 MB，路径 /s/影片/a.mov，修改时间 2026-05-03 08:07")},
        {"placeholder and hard link, undated", both,
         QStringLiteral(
             "0 KB，云端占位未下载；逻辑大小 2 GB，下载后会占用更多空间，"
             "硬链接共享：与另一路径共享同一物理文件，容量只计一次，路径 /s/b.iso，修改时间不可得")},
        {"a path with markup and a placeholder sign", linked,
         QStringLiteral("60 MB，硬链接共享：与另一路径共享同一物理文件，容量只计一次，路径 /s/%1 <b>x</b>，"
                        "修改时间 2026-05-03 08:07")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpaceAnalysisResultsTexts::largeFileAccessibilityValue(c.entry), c.value) << c.name;
    // Two parts after the split mean that the hard link remark appears exactly once.
    EXPECT_EQ(
        SpaceAnalysisResultsTexts::largeFileAccessibilityValue(both).split(QStringLiteral("，硬链接")).size(),
        2);
}

TEST(SpaceAnalysisResultsTexts, TheSummaryLineMarksATypeFilter)
{
    ChineseLocale locale;
    SpaceAnalysisDisplaySelection selection;
    // An untouched selection reads as 0 items and 0 KB, without the remark about a type filter.
    EXPECT_EQ(SpaceAnalysisResultsTexts::largeFileSummary(selection),
              QStringLiteral("当前筛选下：0 项 · 合计 0 KB"));
    selection.count = 1'234;
    selection.totalBytes = 5'000'000'000;
    selection.isTypeFiltered = true;
    EXPECT_EQ(SpaceAnalysisResultsTexts::largeFileSummary(selection),
              QStringLiteral("当前筛选下：1,234 项 · 合计 5 GB（已按类型筛选）"));
}

TEST(SpaceAnalysisResultsSegment, ThreeSegmentsInPickerOrderAndNoOtherWord)
{
    EXPECT_EQ(allCases<SpaceAnalysisResultsSegment>(),
              (QList{SpaceAnalysisResultsSegment::overview, SpaceAnalysisResultsSegment::tree,
                     SpaceAnalysisResultsSegment::largeFiles}));
    QStringList titles;
    for (const SpaceAnalysisResultsSegment segment : allCases<SpaceAnalysisResultsSegment>()) {
        // The stored form must lead back to the same segment, otherwise a saved choice would be
        // lost on reading.
        EXPECT_EQ(fromStoredForm<SpaceAnalysisResultsSegment>(storedForm(segment)), segment);
        titles.append(SpaceAnalysisResultsSegments::localizedTitle(segment));
    }
    EXPECT_EQ(titles, (QStringList{u"概览"_qs, u"目录树"_qs, u"大文件"_qs}));
    // A word that is no stored form gives nullopt instead of falling back to some segment, which
    // leaves the choice of a default to the caller.
    for (const char16_t *word : {u"Overview", u"large-files", u""})
        EXPECT_EQ(fromStoredForm<SpaceAnalysisResultsSegment>(QStringView(word)), std::nullopt);
}
