#include "AppNavigationState.h"
#include "QmlTestHarness.h"
#include "SpaceCleanupPageSwitch.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QQuickItem *child(QObject *root, const char *name)
{
    return QmlTestHarness::findItem(root, QString::fromLatin1(name));
}

TEST(CleanupSectionTest, PageSwitchNamesEachPageWithItsCtrlShortcut)
{
    const QVariantList pages = SpaceCleanupPageSwitch::pages();
    ASSERT_EQ(pages.size(), 2);
    const QVariantMap first = pages[0].toMap();
    const QVariantMap second = pages[1].toMap();
    EXPECT_EQ(first[QStringLiteral("id")].toString(), QStringLiteral("cleanableItems"));
    EXPECT_EQ(first[QStringLiteral("symbol")].toString(), QStringLiteral("sparkle.magnifyingglass"));
    EXPECT_EQ(first[QStringLiteral("shortcut")].toString(), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(first[QStringLiteral("toolTip")].toString(), QStringLiteral("切换到可清理项目（Ctrl+1）"));
    EXPECT_EQ(first[QStringLiteral("accessibleLabel")].toString(), QStringLiteral("可清理项目，空间清理子页面"));
    EXPECT_EQ(second[QStringLiteral("id")].toString(), QStringLiteral("spaceAnalysis"));
    EXPECT_EQ(second[QStringLiteral("symbol")].toString(), QStringLiteral("chart.bar.doc.horizontal"));
    EXPECT_EQ(second[QStringLiteral("accessibleHint")].toString(), QStringLiteral("切换到空间分析，快捷键 Ctrl 2"));
    EXPECT_EQ(SpaceCleanupPageSwitch::accessibleValue(true), QStringLiteral("已选择"));
    EXPECT_EQ(SpaceCleanupPageSwitch::accessibleValue(false), QStringLiteral("未选择"));
}

TEST(CleanupSectionTest, SwitchingPagesKeepsBothMountedAndOnlyTheVisibleOneTakesInput)
{
    AppNavigationState navigation;
    QmlTestHarness harness;
    QObject *root = harness.create(R"(
import QtQuick
import Mirelune.App
SpaceCleanupView {
    cleanableContent: Component { Rectangle { objectName: "cleanablePageContent"; color: "transparent"; property int clicks: 0
        TapHandler { onTapped: parent.clicks += 1 } } }
}
)",
                                   {{QStringLiteral("navigation"), QVariant::fromValue(&navigation)}});
    ASSERT_TRUE(root);
    harness.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window()));
    QQuickItem *content = child(root, "cleanablePageContent");
    ASSERT_TRUE(content);
    EXPECT_TRUE(child(root, "cleanableItemsPage")->isVisible());
    EXPECT_FALSE(child(root, "spaceAnalysisPage")->isVisible());

    QQuickItem *analysisButton = child(root, "pageSwitch_spaceAnalysis");
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      analysisButton->mapToScene(QPointF(analysisButton->width() / 2, 10)).toPoint());
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::spaceAnalysis);
    EXPECT_FALSE(child(root, "cleanableItemsPage")->isVisible());
    EXPECT_FALSE(child(root, "cleanableItemsPage")->isEnabled());
    EXPECT_TRUE(child(root, "spaceAnalysisPage")->isVisible());
    // The hidden page is the same page, not a new one, and a click where it lies does not reach it.
    EXPECT_EQ(child(root, "cleanablePageContent"), content);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, content->mapToScene(QPointF(600, 300)).toPoint());
    EXPECT_EQ(content->property("clicks").toInt(), 0);

    QTest::keyClick(harness.window(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::spaceAnalysis);
    QTest::keyClick(harness.window(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::cleanableItems);
    EXPECT_TRUE(child(root, "cleanableItemsPage")->isVisible());
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, content->mapToScene(QPointF(600, 300)).toPoint());
    EXPECT_EQ(content->property("clicks").toInt(), 1);

    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

TEST(CleanupSectionTest, SweepStartsAndEndsOutsideTheAreaInTheDirectionOfTravel)
{
    QmlTestHarness harness;
    QObject *sweep = harness.create("import Mirelune.App\nSectionTransitionSweep {}\n", {}, QSize(800, 600));
    ASSERT_TRUE(sweep);
    QQuickItem *band = child(sweep, "sweepBand");
    struct Case
    {
        qreal progress;
        qreal direction;
        qreal x;
    };
    // Width 800, band 190: forward runs from -190 to 990, backward from 990 to -190.
    for (const Case &c : {Case{0, 1, -190}, Case{0.5, 1, 400}, Case{1, 1, 990}, Case{0, 0, -190}, Case{0, -1, 990},
                          Case{1, -1, -190}}) {
        sweep->setProperty("progress", c.progress);
        sweep->setProperty("direction", c.direction);
        EXPECT_DOUBLE_EQ(band->x(), c.x) << c.progress << " " << c.direction;
    }

    QmlTestHarness noticeHarness;
    QObject *notice = noticeHarness.create("import Mirelune.App\nPrivacyNotice {}\n", {}, QSize(240, 60));
    ASSERT_TRUE(notice);
    EXPECT_EQ(child(notice, "privacyNoticeText")->property("text").toString(), QStringLiteral("本机处理，不上传文件信息"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    EXPECT_TRUE(noticeHarness.warnings().isEmpty()) << noticeHarness.warnings().join(u'\n').toStdString();
}

} // namespace
