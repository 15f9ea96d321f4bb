/*
 * Drives the cleanup section in a real QML window: its page switch, keyboard shortcuts, input
 * routing, and the models behind the space analysis page. The navigation object holds the current
 * page, and both clicks and shortcuts are checked through it. The environment owns the analysis
 * models, which therefore survive when the screen is built again. Tests that send keys first wait
 * for the window to become active, and the tests that build a screen end by checking that QML
 * printed no warnings.
 */
#include "AppEnvironment.h"
#include "AppNavigationState.h"
#include "QmlTestHarness.h"
#include "SpaceCleanupPageSwitch.h"
#include "TemporaryHome.h"
#include "TestPictures.h"

#include <QDir>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QQuickItem *child(QObject *root, const char *name)
{
    return QmlTestHarness::findItem(root, QString::fromLatin1(name));
}

// What the cleanup section takes from the environment: the navigation and the space-analysis models,
// which the environment builds live over the test's home.
struct CleanupSectionEnvironment
{
    // Makes the environment known to the QML engine before a test creates a screen that looks for
    // its models.
    CleanupSectionEnvironment() { AppEnvironment::install(&harness.engine(), &environment); }

    // Called while the environment member is being initialised, so it may rely just on the members
    // declared above that one. The lambda returns the test's own navigation object, which lets a
    // test change pages directly and see what the screen does.
    AppEnvironment::Factories factories()
    {
        AppEnvironment::Factories made;
        made.navigation = [this] { return &navigation; };
        return made;
    }

    // The home is declared first: it exists before the environment builds its models over it, and
    // it is removed after they are gone.
    TemporaryHome home;
    AppNavigationState navigation;
    AppEnvironment environment{factories(), QUrl()};
    // Declared last, so that the screen goes before the models it shows.
    QmlTestHarness harness;
};

// Stands in for the cleanable items page with a rectangle that counts taps, so a test can tell
// whether a click reached that page.
const QByteArray cleanupSectionSource = R"(
import QtQuick
import Mirelune.App
SpaceCleanupView {
    cleanableContent: Component { Rectangle { objectName: "cleanablePageContent"; color: "transparent"; property int clicks: 0
        TapHandler { onTapped: parent.clicks += 1 } } }
}
)";

// The identifiers must equal the stored forms of the pages, and the tooltip, label and hint are
// compared as whole sentences.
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
    EXPECT_EQ(first[QStringLiteral("accessibleLabel")].toString(),
              QStringLiteral("可清理项目，空间清理子页面"));
    EXPECT_EQ(second[QStringLiteral("id")].toString(), QStringLiteral("spaceAnalysis"));
    EXPECT_EQ(second[QStringLiteral("symbol")].toString(), QStringLiteral("chart.bar.doc.horizontal"));
    EXPECT_EQ(second[QStringLiteral("accessibleHint")].toString(), QStringLiteral("快捷键 Ctrl 2"));
}

// Switches by mouse and then by keyboard, checking after each step which page is visible and which
// one receives input.
TEST(CleanupSectionTest, SwitchingPagesKeepsBothMountedAndOnlyTheVisibleOneTakesInput)
{
    CleanupSectionEnvironment section;
    AppNavigationState &navigation = section.navigation;
    QmlTestHarness &harness = section.harness;
    QObject *root = harness.create(cleanupSectionSource,
                                   {{QStringLiteral("navigation"), QVariant::fromValue(&navigation)}});
    ASSERT_TRUE(root);
    // Key events and shortcuts go to the active window, so the test cannot go on before activation
    // has taken place.
    harness.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.window()));
    QQuickItem *content = child(root, "cleanablePageContent");
    ASSERT_TRUE(content);
    EXPECT_TRUE(child(root, "cleanableItemsPage")->isVisible());
    EXPECT_FALSE(child(root, "spaceAnalysisPage")->isVisible());

    QQuickItem *analysisButton = child(root, "pageSwitch_spaceAnalysis");
    // The button's position is converted to scene coordinates because mouseClick expects a point
    // in the window.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      analysisButton->mapToScene(QPointF(analysisButton->width() / 2, 10)).toPoint());
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::spaceAnalysis);
    EXPECT_FALSE(child(root, "cleanableItemsPage")->isVisible());
    EXPECT_FALSE(child(root, "cleanableItemsPage")->isEnabled());
    EXPECT_TRUE(child(root, "spaceAnalysisPage")->isVisible());
    // The hidden page is the same page, not a new one, and a click where it lies does not reach it.
    EXPECT_EQ(child(root, "cleanablePageContent"), content);
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, content->mapToScene(QPointF(600, 300)).toPoint());
    // The click hit the place where the hidden page lies, yet its counter stays at 0.
    EXPECT_EQ(content->property("clicks").toInt(), 0);

    // Asking by shortcut for the page already shown must leave it in place and not toggle back.
    QTest::keyClick(harness.window(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::spaceAnalysis);
    QTest::keyClick(harness.window(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(navigation.spaceCleanupPage(), SpaceCleanupPage::cleanableItems);
    EXPECT_TRUE(child(root, "cleanableItemsPage")->isVisible());
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, content->mapToScene(QPointF(600, 300)).toPoint());
    // The same point now counts one tap, which shows that the earlier 0 came from the page being
    // hidden and not from a click that missed.
    EXPECT_EQ(content->property("clicks").toInt(), 1);

    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

// Checks that the page is wired to the environment's own models, that Return starts a scan only
// while this page is shown, and that folder and result outlive the screen.
TEST(CleanupSectionTest, TheSpaceAnalysisPageShowsTheApplicationsModelsWhichOutliveIt)
{
    CleanupSectionEnvironment section;
    // The folder is created before it is added as a scope further down, and it stays empty so that
    // the scan is short.
    ASSERT_TRUE(QDir().mkpath(section.home.path() + u"/Downloads"));
    QObject *root = section.harness.create(
        cleanupSectionSource, {{QStringLiteral("navigation"), QVariant::fromValue(&section.navigation)}});
    ASSERT_TRUE(root);
    section.harness.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(section.harness.window()));
    SpaceAnalysisScopeViewModel *scopes = section.environment.spaceAnalysisScope();
    SpaceAnalysisResultsViewModel *results = section.environment.spaceAnalysisResults();
    QQuickItem *scopeView = child(root, "spaceAnalysisScopeView");
    QQuickItem *resultsView = child(root, "spaceAnalysisResultsView");
    ASSERT_TRUE(scopeView && resultsView);
    // The view must hold the very objects of the environment. Copies would look right on screen
    // but lose their state with the page.
    EXPECT_EQ(scopeView->property("scopeModel").value<QObject *>(), scopes);
    EXPECT_EQ(scopeView->property("resultsModel").value<QObject *>(), results);
    EXPECT_EQ(scopeView->property("directoryChooser").value<QObject *>(),
              section.environment.spaceAnalysisDirectoryChooser());
    EXPECT_EQ(resultsView->property("model").value<QObject *>(), results);
    const QRectF scopeArea = scopeView->mapRectToScene(QRectF(0, 0, scopeView->width(), scopeView->height()));
    const QRectF resultsArea =
        resultsView->mapRectToScene(QRectF(0, 0, resultsView->width(), resultsView->height()));
    EXPECT_EQ(scopeArea.left(), 24);
    // The scope column starts at 24 and is 340 wide, so it ends at 364. The results start at 372,
    // which leaves a gap of 8.
    EXPECT_EQ(resultsArea.left(), 340 + 32) << "the results sit right of the 340-point scope column";

    // The common folders are the user's; Return belongs to the space page only while it is shown.
    scopes->addCommonScope(1);
    ASSERT_EQ(scopes->scopeCount(), 1);
    // Index 1 of the common folders is Downloads, resolved below the test's home.
    EXPECT_EQ(scopes->selectedScopes().first().path, section.home.path() + u"/Downloads");
    QTest::keyClick(section.harness.window(), Qt::Key_Return);
    // With a scope already chosen, the page being hidden is what keeps Return from starting a
    // scan.
    EXPECT_EQ(results->phaseId(), u"idle") << "the cleanable-items page is shown";
    section.navigation.setSpaceCleanupPage(SpaceCleanupPage::spaceAnalysis);
    QTest::keyClick(section.harness.window(), Qt::Key_Return);
    EXPECT_NE(results->phaseId(), u"idle") << "the scan of an empty folder may be over already";
    // The scan does not finish within the key press, so events are processed until it is done, for
    // at most ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->phaseId() == u"finished"; }, 10000));
    // Gives the saved picture a dark background, since the section is shown here without the
    // application window behind it.
    section.harness.window()->setColor(QColor::fromRgbF(0.025f, 0.035f, 0.09f));
    EXPECT_TRUE(section.harness.window()->grabWindow().save(testPicturePath(u"space-analysis-page.png"_qs)));

    // A new section is built over the same models, with the folder and the result kept.
    root = section.harness.create(cleanupSectionSource,
                                  {{QStringLiteral("navigation"), QVariant::fromValue(&section.navigation)}});
    ASSERT_TRUE(root);
    EXPECT_EQ(section.environment.spaceAnalysisScope(), scopes);
    EXPECT_EQ(child(root, "spaceAnalysisScopeView")->property("scopeModel").value<QObject *>(), scopes);
    EXPECT_EQ(scopes->scopeCount(), 1);
    EXPECT_TRUE(results->hasOutcome());
    EXPECT_TRUE(section.harness.warnings().isEmpty()) << section.harness.warnings().join(u'\n').toStdString();
}

TEST(CleanupSectionTest, SweepStartsAndEndsOutsideTheAreaInTheDirectionOfTravel)
{
    // The window width of 800 is part of the expected positions below; another width would move
    // the far end of the sweep.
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
    for (const Case &c : {Case{0, 1, -190}, Case{0.5, 1, 400}, Case{1, 1, 990}, Case{0, 0, -190},
                          Case{0, -1, 990}, Case{1, -1, -190}}) {
        sweep->setProperty("progress", c.progress);
        sweep->setProperty("direction", c.direction);
        EXPECT_DOUBLE_EQ(band->x(), c.x) << c.progress << " " << c.direction;
    }

    // The notice gets a harness of its own, so the sweep stays loaded and the warnings of the two
    // are checked separately.
    QmlTestHarness noticeHarness;
    QObject *notice = noticeHarness.create("import Mirelune.App\nPrivacyNotice {}\n", {}, QSize(240, 60));
    ASSERT_TRUE(notice);
    EXPECT_EQ(child(notice, "privacyNoticeText")->property("text").toString(),
              QStringLiteral("本机处理，不上传文件信息"));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    EXPECT_TRUE(noticeHarness.warnings().isEmpty()) << noticeHarness.warnings().join(u'\n').toStdString();
}

} // namespace
