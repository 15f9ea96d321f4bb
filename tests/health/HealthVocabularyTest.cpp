/*
 * Pins the texts and mappings that the health screens take from small helpers: durations,
 * percentages, sizes, the refresh reason, the space analysis note, stored kinds and pressure
 * levels. Cases with several inputs are tables walked by one loop. There is no fixture, but two
 * tests set the process-wide default locale to C, and that setting stays in place for whatever
 * runs after them.
 */
#include "AdaptiveRefreshPolicy.h"
#include "MemoryPressureLevel.h"
#include "SpaceAnalysisLink.h"
#include "SystemHealthFormatters.h"
#include "SystemHealthReminderKind.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(HealthVocabularyFormatters, DurationsPickTheirUnitFromTheUnroundedSeconds)
{
    // The unit is chosen first and the number rounded afterwards: 59.6 is below 60, so it stays in
    // seconds and reads 60 秒, and 3599 is 59.98 minutes, so it reads 60 分钟. Halves go up: 90 is
    // 1.5 minutes and gives 2.
    const struct
    {
        double seconds;
        const char16_t *text;
    } rows[]{
        {5, u"5 秒"},     {30, u"30 秒"},     {59.6, u"60 秒"},  {60, u"1 分钟"}, {90, u"2 分钟"},
        {300, u"5 分钟"}, {3599, u"60 分钟"}, {5400, u"2 小时"}, {0.5, u"1 秒"},  {3600, u"1 小时"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(SystemHealthFormatters::duration(row.seconds), QString::fromUtf16(row.text)) << row.seconds;
}

TEST(HealthVocabularyFormatters, PercentRoundsHalvesAwayFromZero)
{
    // Rounding halves to even would turn 0.005 into 0% and 12.345 into 1234%. The last row also
    // shows that values above 1 are not capped at 100%.
    const struct
    {
        double fraction;
        const char *text;
    } rows[]{{0.456, "46%"}, {0.005, "1%"}, {0, "0%"}, {1, "100%"}, {0.8, "80%"}, {12.345, "1235%"}};
    for (const auto &row : rows)
        EXPECT_EQ(SystemHealthFormatters::percent(row.fraction), QLatin1String(row.text)) << row.fraction;
}

TEST(HealthVocabularyFormatters, HealthBytesStayBetweenKilobytesAndGigabytes)
{
    QLocale::setDefault(QLocale::c());
    // Twelve bytes are far below a kilobyte and still read in KB; three trillion stay in GB.
    EXPECT_TRUE(SystemHealthFormatters::bytes(12).endsWith(QLatin1String("KB")));
    EXPECT_EQ(SystemHealthFormatters::bytes(5'000'000), QStringLiteral("5 MB"));
    EXPECT_TRUE(SystemHealthFormatters::bytes(3'000'000'000'000).endsWith(QLatin1String("GB")));
}

TEST(HealthVocabularyRefresh, TheStrongestSlowingConditionIsNamedLowPowerBeforeAScan)
{
    // Each row down to the fourth clears the flag that decided the row before, so the next
    // strongest condition shows through.
    const struct
    {
        RefreshContext context;
        const char16_t *reason;
    } rows[]{
        {{true, true, true, true}, u"屏幕已锁定，采样间隔放宽"},
        {{true, false, true, true}, u"低电量模式，采样间隔放宽"},
        {{true, false, false, true}, u"空间分析扫描进行中，采样间隔放宽"},
        {{true, false, false, false}, u"前台活跃，按基础间隔采样"},
        {{false, false, false, false}, u"应用在后台，采样间隔放宽"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(AdaptiveRefreshPolicy::reason(row.context), QString::fromUtf16(row.reason));
}

TEST(HealthVocabularyLink, TheNoteQuotesTheLargeFilesOrSaysNoAnalysisRan)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(SpaceAnalysisLink::none().note(), QStringLiteral("尚未进行空间分析，无法给出可清理估计。"));
    // A finished analysis that found nothing must read differently from no analysis.
    SpaceAnalysisLink zeroResult;
    zeroResult.hasResult = true;
    EXPECT_NE(zeroResult.note(), SpaceAnalysisLink::none().note());

    // The 90'000'000'000 must not reach the note, which quotes the count and the 5'000'000 bytes.
    const SpaceAnalysisLink link{true, 90'000'000'000, 1234, 5'000'000, QDateTime::currentDateTimeUtc()};
    EXPECT_EQ(link.note(), QStringLiteral("最近一次空间分析统计到的大文件 1,234 项，合计 5 MB。"));
}

TEST(HealthVocabularyKinds, StoredKindsKeepTheirOrderAndUnknownWordsGiveNothing)
{
    EXPECT_EQ(allCases<SystemHealthReminderKind>(),
              (QList<SystemHealthReminderKind>{
                  SystemHealthReminderKind::diskPressure, SystemHealthReminderKind::sustainedCPU,
                  SystemHealthReminderKind::memoryPressure, SystemHealthReminderKind::battery}));
    EXPECT_EQ(fromStoredForm<SystemHealthReminderKind>(u"sustainedCPU"),
              SystemHealthReminderKind::sustainedCPU);
    for (const QString &unknown : {QStringLiteral("Battery"), QStringLiteral("cpu"), QString()})
        EXPECT_FALSE(fromStoredForm<SystemHealthReminderKind>(unknown).has_value()) << unknown.toStdString();
}

TEST(HealthVocabularyLevels, RawPressureStepsMapAndEverythingElseIsUnavailable)
{
    // 3 lies between two known steps and is not rounded to either.
    const struct
    {
        qint32 raw;
        MemoryPressureLevel level;
    } rows[]{{1, MemoryPressureLevel::normal},      {2, MemoryPressureLevel::warning},
             {4, MemoryPressureLevel::critical},    {0, MemoryPressureLevel::unavailable},
             {3, MemoryPressureLevel::unavailable}, {5, MemoryPressureLevel::unavailable},
             {-1, MemoryPressureLevel::unavailable}};
    for (const auto &row : rows)
        EXPECT_EQ(MemoryPressureLevels::fromRawLevel(row.raw), row.level) << row.raw;
}

} // namespace
