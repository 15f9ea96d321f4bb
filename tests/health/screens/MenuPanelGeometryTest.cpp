/*
 * Checks the arithmetic behind the panel's progress bars, sparklines and partly drawn lines. Each
 * table feeds plain numbers to one static calculation and compares coordinates in which y grows
 * downwards, so the bottom edge is the full height.
 */
#include "MenuPanelGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double menuGeometryNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(MenuPanelGeometry, BarIsClampedAndNeverShorterThanItsStub)
{
    // The fill is kept between 0.02 and 1, but the spoken percentage is not limited: 1.4 fills the
    // bar and is still read as 140%.
    const struct { const char *name; double value; double fill; const char16_t *spoken; } rows[] = {
        {"empty shows the stub", 0, 0.02, u"0%"},      {"negative shows the stub", -0.3, 0.02, u"-30%"},
        {"half", 0.5, 0.5, u"50%"},                    {"over full is full", 1.4, 1.0, u"140%"},
        {"spoken value is cut", 0.999, 0.999, u"99%"}, {"not a number", menuGeometryNaN, 0.02, u"0%"},
    };
    for (const auto &row : rows) {
        EXPECT_DOUBLE_EQ(MenuPanelGeometry::barFill(row.value), row.fill) << row.name;
        EXPECT_EQ(MenuPanelGeometry::spokenPercent(row.value), QString::fromUtf16(row.spoken)) << row.name;
    }
}

TEST(MenuPanelGeometry, SparklinePointsSpanTheWidthUnderTheHeadroom)
{
    // Of the 40 pt of height, 4 stay free at the top. The other 36 are scaled to the largest
    // value, or to a floor of 0.12 if that is larger: 0.06 / 0.12 × 36 is 18, hence y = 22.
    const struct { const char *name; QList<double> values; QList<QPointF> points; } rows[] = {
        {"rising series", {0, 0.5, 1}, {{0, 40}, {50, 22}, {100, 4}}},
        {"no values lie on the bottom edge", {}, {{0, 40}, {100, 40}}},
        {"one value is a flat line across at its own height", {0.5}, {{0, 4}, {100, 4}}},
        {"one small value is measured against the floor", {0.06}, {{0, 22}, {100, 22}}},
        {"a quiet series keeps its height against the floor", {0.06, 0.06}, {{0, 22}, {100, 22}}},
        {"a value that is not a number counts as 0", {menuGeometryNaN, 1}, {{0, 40}, {100, 4}}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MenuPanelGeometry::sparklinePoints(row.values, 100, 40), row.points) << row.name;
    // A sparkline lower than its headroom still has 4 pt to draw in.
    EXPECT_EQ(MenuPanelGeometry::sparklinePoints({0, 1}, 10, 6), (QList<QPointF>{{0, 6}, {10, 2}}));
}

TEST(MenuPanelGeometry, PartialLineEndsWhereTheProgressFalls)
{
    // The line is 30 + 10 = 40 long, so 0.875 ends after 35, which is 5 into the second segment.
    const QList<QPointF> points{{0, 0}, {30, 0}, {30, 10}};
    const struct { const char *name; double progress; QList<QPointF> trimmed; } rows[] = {
        {"nothing drawn yet", 0, {{0, 0}, {0, 0}}},
        {"inside the first segment", 0.5, {{0, 0}, {20, 0}}},
        {"inside the second segment", 0.875, {{0, 0}, {30, 0}, {30, 5}}},
        {"all of it", 1, points},
        {"beyond the end", 3, points},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MenuPanelGeometry::trimmedPolyline(points, row.progress), row.trimmed) << row.name;
}
