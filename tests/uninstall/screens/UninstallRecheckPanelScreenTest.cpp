/*
 * Loads the recheck panel in a window and checks which parts are visible, what a click sends and
 * which texts appear. A small QML screen binds the panel to properties of its root, so the tests
 * play the model: they set those properties and then look at the panel's named children. The first
 * test leads one panel through its states in order, while the second builds a fresh screen for
 * each kind of category. Both save pictures and require plain text and no QML warnings.
 */
#include "ChineseLocale.h"
#include "UninstallRecheckReport.h"
#include "UninstallScreenTestSupport.h"
#include "WidgetScreenSupport.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace UninstallScreenTestSupport;
using namespace WidgetScreenSupport;

namespace {

// The values sit on the root and reach the panel through bindings. report and moved are var, so
// leaving them unset gives undefined, which stands for no report and no known amount.
const QByteArray recheckScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Item {
    property alias panel: panel
    property bool canRun
    property bool running
    property var report
    property var moved
    AuroraBackground { anchors.fill: parent }
    UninstallRecheckPanel {
        id: panel
        x: 24; y: 24; width: parent.width - 48
        canRunRecheck: parent.canRun
        isRunning: parent.running
        report: parent.report
        receiptMovedBytes: parent.moved
    }
}
)";

// Fills in only the subject, the time and the categories. Entries and byte totals stay at their
// defaults until a test sets them.
UninstallRecheckReport recheckReport(QList<UninstallRecheckCategory> categories)
{
    UninstallRecheckReport report;
    report.anchor.applicationName = u"Fixture"_qs;
    report.anchor.bundleIdentifier = u"com.example.Fixture"_qs;
    // Given in the system's time zone, so the subject line reads 14:05 on whatever machine the
    // test runs.
    report.ranAt = QDateTime(QDate(2024, 5, 3), QTime(14, 5), QTimeZone::systemTimeZone());
    report.categories = categories;
    return report;
}

// isVisible gives the effective visibility, so an item under a hidden parent counts as not shown
// even if its own flag is set.
bool shown(QQuickItem *panel, const char *name)
{
    return child(panel, name)->isVisible();
}

} // namespace

TEST(UninstallRecheckPanelScreen, OfferedRunningAndHiddenStates)
{
    ChineseLocale locale;
    QmlTestHarness harness;
    QObject *root = harness.create(recheckScreen, {{u"canRun"_qs, true}}, QSize(700, 320));
    ASSERT_TRUE(root);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
    auto *panel = root->property("panel").value<QQuickItem *>();
    EXPECT_TRUE(shown(panel, "recheckOffer"));
    EXPECT_FALSE(shown(panel, "recheckRunning"));
    EXPECT_FALSE(shown(panel, "recheckResult"));
    savePicture(harness, u"UninstallRecheckPanel-offered.png"_qs);
    // The signal is connected by name, because the panel is known here only as a QQuickItem.
    QSignalSpy run(panel, SIGNAL(runAction()));
    click(harness, child(panel, "recheckRun"));
    EXPECT_EQ(run.size(), 1);
    // The button only asks; the panel changes when the model says the check runs.
    EXPECT_TRUE(shown(panel, "recheckOffer"));

    // A running check hides the earlier result until it ends.
    root->setProperty(
        "report", QVariant::fromValue(recheckReport({UninstallRecheckCategory::notFoundInCheckedScope()})));
    // canRun is still true and a report is now held, so running has to win over both the offer and
    // the result.
    root->setProperty("running", true);
    EXPECT_TRUE(shown(panel, "recheckRunning"));
    EXPECT_FALSE(shown(panel, "recheckResult"));
    EXPECT_FALSE(shown(panel, "recheckOffer"));
    savePicture(harness, u"UninstallRecheckPanel-running.png"_qs);

    // Nothing held, not running, not allowed: the header alone.
    root->setProperty("running", false);
    // An invalid QVariant clears the var property, so the panel no longer holds a report.
    root->setProperty("report", QVariant());
    root->setProperty("canRun", false);
    EXPECT_FALSE(shown(panel, "recheckOffer"));
    EXPECT_FALSE(shown(panel, "recheckRunning"));
    EXPECT_FALSE(shown(panel, "recheckResult"));
    expectOnlyPlainText(root);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

TEST(UninstallRecheckPanelScreen, EachCategoryIsListedWithItsLinesAndNotes)
{
    ChineseLocale locale;
    using ScreenCategory = UninstallRecheckCategory;
    const AppFootprintCoverageGap gap{
        u"s"_qs, u"/home/u/Library/Containers"_qs, AppFootprintCoverageGap::Kind::inaccessibleScope, 1, {}};
    // withEntries fills in leftovers and associations together, whatever the category. lines
    // therefore shows that each category lists only its own entries: 2 or 1 rather than 3, and 0
    // for an incomplete result.
    struct Row
    {
        const char *picture;
        QList<ScreenCategory> categories;
        bool withEntries;
        int lines;
    };
    const Row rows[]{
        {"UninstallRecheckPanel-foundResidues.png", {ScreenCategory::foundUserResidues(2)}, true, 2},
        {"UninstallRecheckPanel-foundAssociations.png",
         {ScreenCategory::foundReadOnlyAssociations(1)},
         true,
         1},
        {"UninstallRecheckPanel-incomplete.png",
         {ScreenCategory::incomplete(UninstallRecheckIncompleteReason::coverageGap({gap, gap, gap}))},
         true,
         0},
        {"UninstallRecheckPanel-notFound.png", {ScreenCategory::notFoundInCheckedScope()}, false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.picture);
        UninstallRecheckReport report = recheckReport(row.categories);
        if (row.withEntries) {
            report.foundResidueEntries = {
                {u"r1"_qs, AppResidueKind::cache, u"/home/u/Library/Caches/<b>com.example.Fixture</b>"_qs,
                 700'000'000},
                {u"r2"_qs, AppResidueKind::preferences,
                 u"/home/u/Library/Preferences/com.example.Fixture.plist"_qs, 4096}};
            report.foundAssociationEntries = {{u"a1"_qs, AppAssociationKind::userLaunchAgent,
                                               u"/home/u/Library/LaunchAgents/com.example.Fixture.plist"_qs,
                                               false}};
            // The sum of the two leftovers, 700'000'000 + 4'096, which the sentence below rounds
            // to 0.7 GB.
            report.foundResidueBytes = 700'004'096;
        }
        // A new harness for each row keeps the report and the warnings of one case out of the
        // next.
        QmlTestHarness harness;
        QObject *root =
            harness.create(recheckScreen, {{u"report"_qs, QVariant::fromValue(report)}, {u"moved"_qs, 1.5e9}},
                           QSize(760, 440));
        ASSERT_TRUE(root);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));
        auto *panel = root->property("panel").value<QQuickItem *>();
        EXPECT_TRUE(shown(panel, "recheckResult"));
        EXPECT_FALSE(shown(panel, "recheckOffer"));
        EXPECT_EQ(child(panel, "recheckSubject")->property("text").toString(),
                  u"复查对象：Fixture（com.example.Fixture）；复查于 2024年5月3日 14:05。");
        // Looks exactly two levels down: the children of recheckResult are taken as categories and
        // their direct children as possible lines. A line nested any deeper would not be counted.
        int lines = 0;
        for (QQuickItem *category : child(panel, "recheckResult")->childItems()) {
            for (QQuickItem *item : category->childItems())
                lines += item->objectName() == u"recheckEntryLine" ? 1 : 0;
        }
        EXPECT_EQ(lines, row.lines);
        // The moved 1.5 GB is passed in for each row, but without a found total the sentence must
        // stay hidden.
        EXPECT_EQ(shown(panel, "recheckFoundBytes"), row.withEntries);
        if (row.withEntries) {
            EXPECT_EQ(
                child(panel, "recheckFoundBytes")->property("text").toString(),
                u"复查发现项目合计 0.7 GB。该数字与本次卸载已移入废纸篓的 1.5 GB 是两套独立数字，互不对账。");
        }
        savePicture(harness, QString::fromLatin1(row.picture));
        expectOnlyPlainText(root);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}
