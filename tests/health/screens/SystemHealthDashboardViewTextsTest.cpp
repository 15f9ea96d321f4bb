/*
 * Checks the texts and chart coordinates that the health dashboard's views show, without loading
 * any QML. Points, a card and reminders with known contents go through the text functions, and the
 * results are compared with complete Chinese sentences, both the visible ones and those meant for
 * a screen reader. Where data crosses to QML as variant maps and lists, the tests read it back by
 * key or convert it again, so the key names are part of what is fixed here.
 */
#include "ChineseLocale.h"
#include "SystemHealthCadenceLine.h"
#include "SystemHealthEvidenceCardTexts.h"
#include "SystemHealthReminderPanelTexts.h"
#include "SystemHealthTrendChart.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Points lie one minute apart from 09:05:07 in the system's time zone, so that the expected clock
// times hold on a machine in any zone.
QList<SystemHealthTrendPoint> trendTextPoints(const QList<double> &values)
{
    const QDateTime first(QDate(2024, 5, 3), QTime(9, 5, 7), QTimeZone::systemTimeZone());
    QList<SystemHealthTrendPoint> points;
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({first.addSecs(60 * i), values[i]});
    return points;
}

// The basis holds angle brackets as well as a pair of bold marks, so this one card shows whether
// escaping and marking work together.
HealthEvidenceCard storageTextCard()
{
    HealthEvidenceCard card;
    card.id = QStringLiteral("storage");
    card.category = QStringLiteral("存储压力");
    card.symbol = QStringLiteral("internaldrive");
    card.evidence.value = QStringLiteral("正常（可用 212 GB）");
    card.evidence.basis = QStringLiteral("可用容量 <43%>；空间分析结果只作**只读**引用，不触发扫描。");
    card.evidence.duration = QStringLiteral("最近一次采样");
    card.evidence.updatedAt = QDateTime(QDate(2024, 5, 3), QTime(9, 5, 7), QTimeZone::systemTimeZone());
    card.evidence.recommendation = {QStringLiteral("暂无需要处理"), QStringLiteral("了解余量"),
                                    QStringLiteral("不能预测增长"), HealthToolTarget::spaceCleanup};
    return card;
}

} // namespace

TEST(SystemHealthTrendChart, PlacesEachValueBetweenTheBottomAndTopEdgesByItsPlaceInTheSeries)
{
    // x spreads the points evenly, and y is 64 × (1 − (value − lowest) / (highest − lowest)). In
    // the second row 0.5 lies halfway between 0.2 and 0.8, which gives y = 32, and the middle one
    // of three points falls at x = 150. A flat series has a range of 0, so without widening it the
    // formula would divide by zero.
    const struct
    {
        const char *name;
        QList<double> values;
        double width;
        QList<QPointF> expected;
    } rows[]{
        // The range of a flat series is widened, so the line runs along the bottom edge.
        {"flat", {0.4, 0.4, 0.4}, 300, {{0, 64}, {150, 64}, {300, 64}}},
        {"lowest at the bottom, highest at the top", {0.2, 0.8, 0.5}, 300, {{0, 64}, {150, 0}, {300, 32}}},
        {"two points span the width", {1, 3}, 300, {{0, 64}, {300, 0}}},
        {"one point at the leading edge", {0.7}, 300, {{0, 64}}},
        {"no points draw nothing", {}, 300, {}},
        // A value that is not finite is drawn as 0, never turned into an undefined coordinate.
        {"not finite", {std::nan(""), 1}, 100, {{0, 64}, {100, 0}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QList<QPointF> points = SystemHealthTrendChart::chartPoints(row.values, row.width, 64);
        // The loop indexes both lists by the same counter, so a wrong count has to end the test
        // before it starts.
        ASSERT_EQ(points.size(), row.expected.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            // Differences such as 0.8 − 0.2 are not exact in binary, hence a tolerance instead of
            // equality.
            EXPECT_NEAR(points[i].x(), row.expected[i].x(), 1e-9) << i;
            EXPECT_NEAR(points[i].y(), row.expected[i].y(), 1e-9) << i;
        }
    }
}

TEST(SystemHealthTrendChart, SummarySaysNoDataOrCountsTimesAndTheLastValueWithTwoDecimals)
{
    const ChineseLocale chinese;
    EXPECT_EQ(SystemHealthTrendChart::summary({}), u"无数据");
    // The three points fall at 09:05:07, 09:06:07 and 09:07:07, and the summary drops the seconds.
    EXPECT_EQ(SystemHealthTrendChart::summary(trendTextPoints({0.5, 0.25, 0.123456})),
              u"共 3 个点，最早 09:05，最新 09:07；最新值 0.12");
    // The last value is rounded here, not cut: 0.129 becomes 0.13.
    EXPECT_TRUE(SystemHealthTrendChart::summary(trendTextPoints({0.129})).endsWith(u"；最新值 0.13"));

    // What QML hands back is read as it was given.
    const QList<SystemHealthTrendPoint> points = trendTextPoints({0.2, 0.8});
    // The round trip must keep both the value and the time of each point, since the spoken summary
    // is built from the converted list and has to equal the direct one.
    EXPECT_EQ(SystemHealthTrendChart::fromVariantList(SystemHealthTrendChart::toVariantList(points)), points);
    EXPECT_EQ(SystemHealthTrendChart::spokenSummary(SystemHealthTrendChart::toVariantList(points)),
              SystemHealthTrendChart::summary(points));
}

TEST(SystemHealthTrendChart, AShortSeriesNamesItsPointsAndTheThreeItNeeds)
{
    EXPECT_EQ(SystemHealthTrendChart::shortageAccessibleValue(2),
              u"数据不足，暂不显示趋势；当前 2 个点，少于 3 个，也不做任何预测");
    EXPECT_EQ(SystemHealthTrendChart::shortageAccessibleName(QStringLiteral("cpu")), u"CPU 负载趋势数据不足");
    EXPECT_EQ(SystemHealthTrendChart::chartAccessibleName(QStringLiteral("disk")), u"磁盘可用容量趋势折线图");
}

TEST(SystemHealthEvidenceCardTexts, TheBasisShowsItsMarkedWordsInBoldAndEverythingElseAsWritten)
{
    // The markup escapes what the basis contains and adds tags just for paired marks. Escaping has
    // to come before the tags are inserted, or the bold tags would turn into visible text. The
    // plain form drops the paired marks and escapes nothing, because it is not read as markup.
    const struct
    {
        QString basis;
        QString markup;
        QString plain;
    } rows[]{
        {QStringLiteral("只作**只读**引用"), QStringLiteral("只作<b>只读</b>引用"),
         QStringLiteral("只作只读引用")},
        {QStringLiteral("a < b & **c**"), QStringLiteral("a &lt; b &amp; <b>c</b>"),
         QStringLiteral("a < b & c")},
        {QStringLiteral("<i>x</i>"), QStringLiteral("&lt;i&gt;x&lt;/i&gt;"), QStringLiteral("<i>x</i>")},
        // An unpaired mark is no mark.
        {QStringLiteral("5 ** 2"), QStringLiteral("5 ** 2"), QStringLiteral("5 ** 2")},
        {QString(), QString(), QString()},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(SystemHealthEvidenceCardTexts::basisMarkup(row.basis), row.markup)
            << row.basis.toStdString();
        EXPECT_EQ(SystemHealthEvidenceCardTexts::plainBasis(row.basis), row.plain) << row.basis.toStdString();
    }
}

TEST(SystemHealthEvidenceCardTexts, TheCardReadsEveryPieceInOrderAndShowsTheTimeWithSeconds)
{
    const ChineseLocale chinese;
    const QVariantMap card = SystemHealthEvidenceCardTexts::toVariantMap(storageTextCard());
    // The card shows the time alone, while the spoken value below carries the full date as well.
    EXPECT_EQ(card.value(QStringLiteral("updatedTime")).toString(), u"09:05:07");
    EXPECT_EQ(card.value(QStringLiteral("actionLine")).toString(), u"推荐操作：暂无需要处理");
    EXPECT_EQ(card.value(QStringLiteral("canSolveLine")).toString(), u"能解决：了解余量");
    EXPECT_EQ(card.value(QStringLiteral("cannotSolveLine")).toString(), u"不能解决：不能预测增长");
    EXPECT_EQ(card.value(QStringLiteral("targetLine")).toString(), u"落点：空间清理");
    EXPECT_EQ(card.value(QStringLiteral("accessibleName")).toString(), u"存储压力证据卡");
    EXPECT_EQ(card.value(QStringLiteral("basisMarkup")).toString(),
              u"可用容量 &lt;43%&gt;；空间分析结果只作<b>只读</b>引用，不触发扫描。");
    // The basis already ends in a full stop, and the spoken sentence must not double it before the
    // next part. It also uses the plain basis, so neither marks nor entities are read aloud.
    EXPECT_EQ(
        card.value(QStringLiteral("accessibleValue")).toString(),
        u"测量值 正常（可用 212 GB）。判断依据 可用容量 <43%>；空间分析结果只作只读引用，不触发扫描"
        u"。持续时间 最近一次采样。更新时间 2024年5月3日 09:05:07。推荐操作 暂无需要处理；能解决 了解余量；"
        u"不能解决 不能预测增长；落点 空间清理");
}

TEST(SystemHealthReminderPanelTexts, CountsTheEnabledKindsOfFourAndReadsEachReminderWithItsTarget)
{
    const ChineseLocale chinese;
    EXPECT_EQ(SystemHealthReminderPanelTexts::enabledLine(0), u"已开启 0 / 4 类");
    EXPECT_EQ(SystemHealthReminderPanelTexts::enabledLine(3), u"已开启 3 / 4 类");

    // The time of the reminder is the current one, which is harmless because no expectation below
    // looks at it.
    const QVariantList rows = SystemHealthReminderPanelTexts::toVariantList(
        {{SystemHealthReminderKind::battery, QStringLiteral("电量偏低"), QStringLiteral("电量低于 20%"),
          HealthToolTarget::batteryStatus, QDateTime::currentDateTimeUtc()}});
    // The first row is read next, and front() on an empty list is undefined, so the count has to
    // stop the test.
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap row = rows.front().toMap();
    EXPECT_EQ(row.value(QStringLiteral("kind")).toString(), u"battery");
    EXPECT_EQ(row.value(QStringLiteral("targetLine")).toString(), u"落点：电源状态说明");
    EXPECT_EQ(row.value(QStringLiteral("accessibleName")).toString(), u"提醒 电量偏低");
    EXPECT_EQ(row.value(QStringLiteral("accessibleValue")).toString(), u"电量低于 20% 落点 电源状态说明");
    EXPECT_EQ(row.value(QStringLiteral("dismissAccessibleName")).toString(), u"忽略提醒 电量偏低");
}

TEST(SystemHealthCadenceLine, NamesTheReasonAndTheWaitInForce)
{
    // Seconds are shown as they are for 5, and longer waits in whole minutes: 300 is 5 minutes,
    // and 90, which is one and a half, rounds up to 2.
    const struct
    {
        QString reason;
        double interval;
        const char16_t *line;
        const char16_t *spoken;
    } rows[]{
        {QStringLiteral("前台自动采样"), 5, u"采样节奏：前台自动采样（当前间隔 5 秒）",
         u"前台自动采样，当前间隔 5 秒"},
        {QStringLiteral("空间分析扫描中，已放慢"), 300,
         u"采样节奏：空间分析扫描中，已放慢（当前间隔 5 分钟）", u"空间分析扫描中，已放慢，当前间隔 5 分钟"},
        // A reason is inserted as it stands, even one that looks like a placeholder.
        {QStringLiteral("%2 后台"), 90, u"采样节奏：%2 后台（当前间隔 2 分钟）", u"%2 后台，当前间隔 2 分钟"},
    };
    for (const auto &row : rows) {
        // Chained QString::arg calls would break the last row: the first would insert the reason
        // with its %2, and the second would then put the interval there too.
        EXPECT_EQ(SystemHealthCadenceLine::text(row.reason, row.interval), QString::fromUtf16(row.line));
        EXPECT_EQ(SystemHealthCadenceLine::accessibleValue(row.reason, row.interval),
                  QString::fromUtf16(row.spoken));
    }
    EXPECT_EQ(SystemHealthCadenceLine::accessibleName(), u"采样节奏说明");
}
