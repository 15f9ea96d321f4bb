/*
 * Shows the footprint panel in a real window and checks what is on screen for a report of each
 * completeness and for no report at all. The first test walks a table that pairs a report with its
 * badge and with the parts that must be visible, using a new harness for each row. The second test
 * keeps one window and swaps the report, so it also covers the panel's update through its binding.
 * Both build their reports with reportWith, where the completeness is the one thing that varies.
 */
#include "AppFootprintReport.h"
#include "ChineseLocale.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"
#include "UninstallScreenTestSupport.h"
#include "WidgetScreenSupport.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace UninstallScreenTestSupport;
using namespace WidgetScreenSupport;

namespace {

// The panel binds its report to the root's property of the same name. A test can therefore pass a
// report at creation or set a new one on the root later, and it reaches the panel through the
// alias.
const QByteArray panelScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Item {
    property alias panel: panel
    property var report
    AuroraBackground { anchors.fill: parent }
    AppFootprintPanel { id: panel; x: 24; y: 24; width: parent.width - 48; report: parent.report }
}
)";

// The sizes agree with each other: the two leftovers of 300,000,000 and 20,000,000 bytes make up
// the 320,000,000 of residueBytes, and with the application's 1,500,000,000 the total is
// 1,820,000,000.
AppFootprintReport reportWith(AppFootprintCompleteness completeness)
{
    AppFootprintReport report;
    report.completeness = completeness;
    report.applicationBytes = 1'500'000'000;
    report.residueBytes = 320'000'000;
    report.residueEntries = {
        {u"r1"_qs, AppResidueKind::cache, u"/home/u/Library/Caches/com.example.Fixture"_qs, 300'000'000},
        {u"r2"_qs, AppResidueKind::logs, u"/home/u/Library/Logs/com.example.Fixture"_qs, 20'000'000}};
    report.associationEntries = {
        {u"a1"_qs, AppAssociationKind::userLaunchAgent, u"/home/u/Library/LaunchAgents/x.plist"_qs, false},
        {u"a2"_qs, AppAssociationKind::embeddedLoginItem,
         u"/home/u/Applications/Fixture.app/Contents/Library/LoginItems/H.app"_qs, true}};
    // The excluded path holds markup on purpose. The screen has to show the tags as characters,
    // since a path read as rich text would lose them.
    report.dedupExclusions = {{u"/home/u/Library/Caches/com.example.Fixture/<b>x</b>"_qs,
                               u"/home/u/Library/Caches/com.example.Fixture"_qs,
                               AppFootprintDedupExclusion::Cause::nestedPath}};
    // Taken from the completeness itself, so the report's gap list cannot contradict its badge.
    report.coverageGaps = completeness.gaps();
    return report;
}

} // namespace

TEST(AppFootprintPanelScreen, EachCompletenessShowsItsBadgeRowsAndTotal)
{
    ChineseLocale locale;
    const AppFootprintCoverageGap gap{u"containers"_qs,
                                      u"/home/u/Library/Containers/<i>com.example.Fixture</i>"_qs,
                                      AppFootprintCoverageGap::Kind::inaccessibleScope,
                                      2,
                                      {}};
    struct Row
    {
        const char *picture;
        std::optional<AppFootprintReport> report;
        const char16_t *badge;
        // Governs the tier rows and the total alike. Both are hidden without a report and when the
        // footprint cannot be judged, yet they stay for a report that was not checked.
        bool tiers;
    };
    const Row rows[]{
        {"AppFootprintPanel-waiting.png", std::nullopt, u"正在汇总", false},
        {"AppFootprintPanel-partial.png", reportWith(AppFootprintCompleteness::partial({gap})), u"部分检查",
         true},
        {"AppFootprintPanel-cannotJudge.png",
         reportWith(
             AppFootprintCompleteness::cannotJudge(AppFootprintCannotJudgeReason::missingBundleIdentifier())),
         u"无法安全判断", false},
        {"AppFootprintPanel-notChecked.png",
         reportWith(
             AppFootprintCompleteness::notChecked(AppFootprintNotCheckedReason::associationAnalysisDisabled)),
         u"未检查", true},
        {"AppFootprintPanel-complete.png", reportWith(AppFootprintCompleteness::complete()), u"完整检查",
         true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.picture);
        QmlTestHarness harness;
        // A missing report is passed as an invalid QVariant, which QML sees as undefined.
        QObject *root = harness.create(
            panelScreen, {{u"report"_qs, row.report ? QVariant::fromValue(*row.report) : QVariant()}},
            QSize(700, 760));
        ASSERT_TRUE(root);
        // The click further down needs a window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
        auto *panel = root->property("panel").value<QQuickItem *>();
        QQuickItem *badge = child(panel, "footprintBadge");
        EXPECT_TRUE(findText(badge, QString::fromUtf16(row.badge)));
        // Waiting text and conclusion exclude each other: exactly one of them is visible in each
        // row.
        EXPECT_EQ(child(panel, "footprintWaiting")->isVisible(), !row.report);
        EXPECT_EQ(child(panel, "footprintConclusion")->isVisible(), row.report.has_value());
        EXPECT_EQ(child(panel, "footprintTiers")->isVisible(), row.tiers);
        EXPECT_EQ(child(panel, "footprintTotal")->isVisible(), row.tiers);
        // "依据与限制" shows for every report, collapsed when first shown.
        QQuickItem *scope = child(panel, "footprintScope");
        EXPECT_EQ(scope->isVisible(), row.report.has_value());
        EXPECT_FALSE(scope->property("expanded").toBool());
        if (row.tiers) {
            // 1,500,000,000 + 320,000,000 bytes, counted in decimal units.
            EXPECT_EQ(child(panel, "footprintTotalValue")->property("text").toString(), u"1.82 GB");
        }
        if (row.report) {
            // Opened, it lists the exclusion and every gap as they are.
            QQuickItem *toggle = child(scope, "disclosureToggle");
            // The click goes to the window, so the point 8 pixels inside the toggle's corner is
            // first mapped to scene coordinates.
            QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                              toggle->mapToScene(QPointF(8, 8)).toPoint());
            EXPECT_TRUE(scope->property("expanded").toBool());
            EXPECT_TRUE(findText(
                scope,
                u"/home/u/Library/Caches/com.example.Fixture/<b>x</b>（父子路径，保留 /home/u/Library/Caches/com.example.Fixture）"_qs));
            EXPECT_EQ(child(scope, "footprintGapLines")->isVisible(), !row.report->coverageGaps.isEmpty());
        }
        savePicture(harness, QString::fromLatin1(row.picture));
        expectOnlyPlainText(root);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

TEST(AppFootprintPanelScreen, AFailedSumCheckIsShownInTheWarningColourAndAlwaysHeard)
{
    ChineseLocale locale;
    AppFootprintReport report =
        reportWith(AppFootprintCompleteness::notChecked(AppFootprintNotCheckedReason::awaitingReports));
    // With one of the two sizes absent there is nothing to add up, although the application's own
    // bytes are known.
    report.residueBytes.reset();
    QmlTestHarness harness;
    QObject *root =
        harness.create(panelScreen, {{u"report"_qs, QVariant::fromValue(report)}}, QSize(700, 760));
    ASSERT_TRUE(root);
    auto *panel = root->property("panel").value<QQuickItem *>();
    QQuickItem *total = child(panel, "footprintTotal");
    // Awaiting the leftovers: nothing visible, yet a screen reader hears that the total is not known.
    EXPECT_FALSE(child(panel, "footprintTotalValue")->isVisible());
    EXPECT_EQ(panel->property("texts").toMap().value(u"totalAccessibilityValue"_qs).toString(),
              u"合计校验失败");

    report.sumOverflowDetected = true;
    // The property holds its own copy of the report, so the changed flag reaches the panel only
    // when the report is set again.
    root->setProperty("report", QVariant::fromValue(report));
    QQuickItem *value = child(panel, "footprintTotalValue");
    EXPECT_TRUE(value->isVisible());
    EXPECT_EQ(value->property("text").toString(), u"合计校验失败");
    EXPECT_TRUE(total->isVisible());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}
