/*
 * Renders the two coverage views in a real QML window and checks what a user would see, then saves
 * a picture of each state. Each test passes data into a small wrapper screen, reaches the view
 * through an alias property, and looks up its parts by object name. The empty view is fed from an
 * UninstallCoverageSummary turned into a variant map, so the summary and the QML are tested
 * together, while the notice takes plain strings and is opened with a simulated mouse click. QML
 * warnings collected by the harness fail a test.
 */
#include "ChineseLocale.h"
#include "QmlTestHarness.h"
#include "Symbols.h"
#include "TestPictures.h"
#include "UninstallCoverageSummary.h"
#include "UninstallEvidenceFixtures.h"
#include "UninstallScreenTestSupport.h"
#include "WidgetScreenSupport.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace UninstallEvidenceFixtures;
using namespace UninstallScreenTestSupport;

namespace {

// The alias lets C++ fetch the inner view with property("view"). A width of 480 with a margin of
// 24 on both sides gives the window width of 528 used below, so a change here needs the same
// change there.
const QByteArray emptyViewScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Rectangle {
    property alias view: view
    property var summary
    color: AppTheme.obsidian
    UninstallCoverageEmptyView { id: view; x: 24; y: 24; width: 480; summary: parent.summary; symbol: "shippingbox" }
}
)";

// Laid out in the same way: 560 plus twice 24 is the window width of 608.
const QByteArray noticeScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Rectangle {
    property alias notice: notice
    property var issues
    color: AppTheme.obsidian
    ScanCoverageNotice { id: notice; x: 24; y: 24; width: 560; issues: parent.issues }
}
)";

// Reads the colour through QML, so the expected value follows the theme instead of being copied
// here. The name is pasted into the source text and must be a property of AppTheme.
QColor themeColour(QmlTestHarness &harness, const char *name)
{
    QObject *theme = harness.create(
        QByteArrayLiteral("import QtQuick\nimport Mirelune.Style\nQtObject { property color c: AppTheme.") +
        name + "}");
    return theme->property("c").value<QColor>();
}

TEST(UninstallCoverageScreenTest, TheEmptyViewTintsByVerdictAndShowsCountsOnlyWithIssues)
{
    ChineseLocale chinese;
    // Only the second record has issues: three counted, one of them an access issue, and one kept
    // as a sample. The counts line must therefore report 3 - 1 = 2 omitted.
    QList<ScanCoverage> partial{record(QStringLiteral("scope-a"), CoverageStatus::completed),
                                record(QStringLiteral("scope-b"), CoverageStatus::partial)};
    partial[1].issueCount = 3;
    partial[1].accessIssueCount = 1;
    partial[1].issues = {issue(QStringLiteral("无法读取 /home/u/Library/Caches/x"), true)};
    struct Case
    {
        const char *picture;
        QList<ScanCoverage> records;
        const char *tint;
        const char16_t *counts;
    } cases[]{
        {"uninstall-coverage-empty-unknown.png", {}, "accent", u""},
        {"uninstall-coverage-empty-partial.png", partial, "warning",
         u"结构化问题 3 · 权限提示投影 1 · 保留样本 1 · 省略 2"},
        {"uninstall-coverage-empty-completed.png",
         {record(QStringLiteral("scope-a"), CoverageStatus::completed)},
         "healthy",
         u""},
    };
    // A new harness for each case keeps the warnings and the window of one verdict out of the
    // next.
    for (const Case &test : cases) {
        QmlTestHarness harness;
        const QColor expectedTint = themeColour(harness, test.tint);
        const UninstallCoverageSummary summary =
            UninstallCoverageSummary::of(test.records, QStringLiteral("没有找到残留"));
        QObject *screen = harness.create(
            emptyViewScreen, {{QStringLiteral("summary"), summary.toVariantMap()}}, QSize(528, 260));
        ASSERT_NE(screen, nullptr) << test.picture;
        QQuickItem *view = screen->property("view").value<QQuickItem *>();
        // Comparing rgba() values compares eight bits per channel, which leaves out differences in
        // how the two QColor objects store the same colour.
        EXPECT_EQ(child(view, "coverageEmptySymbol")->property("color").value<QColor>().rgba(),
                  expectedTint.rgba())
            << test.picture;
        // Title and message are compared with the summary itself, because this test is about the
        // view passing them on; their wording is checked in the summary tests.
        EXPECT_EQ(child(view, "coverageEmptyTitle")->property("text").toString(), summary.title)
            << test.picture;
        EXPECT_EQ(child(view, "coverageEmptyMessage")->property("text").toString(), summary.message)
            << test.picture;
        QQuickItem *counts = child(view, "coverageEmptyCounts");
        // An empty expected text starts with the terminating zero, so the same field says both
        // what the line reads and whether it may be visible.
        EXPECT_EQ(counts->isVisible(), *test.counts != 0) << test.picture;
        EXPECT_EQ(counts->property("text").toString(), QString::fromUtf16(test.counts)) << test.picture;
        WidgetScreenSupport::expectOnlyPlainText(screen);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
        const QString picture = testPicturePath(QString::fromLatin1(test.picture));
        EXPECT_TRUE(harness.window()->grabWindow().save(picture)) << picture.toStdString();
    }
}

TEST(UninstallCoverageScreenTest, TheNoticeStartsCollapsedAndListsEveryLocationVerbatim)
{
    ChineseLocale chinese;
    EXPECT_TRUE(Symbols::isKnown(QStringLiteral("lock.trianglebadge.exclamationmark")));
    QmlTestHarness harness;
    // The first entry contains markup on purpose: it has to appear with its tags as typed, not as
    // bold text.
    const QStringList issues{QStringLiteral("/Applications/Locked.app：<b>权限不足</b>"),
                             QStringLiteral("/Applications/Gone.app：路径不存在"),
                             QStringLiteral("读取超时")};
    QObject *screen = harness.create(noticeScreen, {{QStringLiteral("issues"), issues}}, QSize(608, 300));
    ASSERT_NE(screen, nullptr);
    QQuickItem *notice = screen->property("notice").value<QQuickItem *>();
    EXPECT_EQ(child(notice, "scanCoverageNoticeTitle")->property("text").toString(),
              u"扫描完成，但有 3 个位置未能读取");
    QQuickItem *body = child(notice, "disclosureBody");
    // The body exists while collapsed and is only invisible, so the same pointer can be checked
    // again after the click.
    EXPECT_FALSE(body->isVisible());

    QQuickItem *toggle = child(notice, "disclosureToggle");
    // mouseClick expects window coordinates, so a point just inside the toggle's top left corner
    // is mapped to the scene first.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, toggle->mapToScene(QPointF(8, 6)).toPoint());
    EXPECT_TRUE(body->isVisible());
    for (const QString &line : issues)
        EXPECT_NE(WidgetScreenSupport::findText(body, line), nullptr) << line.toStdString();
    EXPECT_NE(WidgetScreenSupport::findText(
                  body, u"如确实需要读取受保护位置，可在设置中查看完全磁盘访问权限说明。"_qs),
              nullptr);
    WidgetScreenSupport::expectOnlyPlainText(screen);
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    const QString picture = testPicturePath(QStringLiteral("uninstall-scan-coverage-notice.png"));
    EXPECT_TRUE(harness.window()->grabWindow().save(picture)) << picture.toStdString();
}

} // namespace
