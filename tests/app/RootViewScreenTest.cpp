/*
 * Builds RootView and MainWindow from QML and checks what they show as sections and the history
 * page are asked for. A request enters AppNavigationState, from the test or from a clicked sidebar
 * row; the view follows it through RootViewState, and the test reads the result back from that
 * state and from the title of the page shown. The first test hands the navigation model to
 * RootView directly, while the second supplies in-memory stores through AppEnvironment, where the
 * main window finds them. Both end by requiring that QML gave no warnings.
 */
#include "AppEnvironment.h"
#include "AppNavigationState.h"
#include "InMemoryCleanupHistoryStore.h"
#include "InMemoryKeyValueStore.h"
#include "InMemoryOperationHistoryStore.h"
#include "InjectedTrashOpener.h"
#include "OperationHistorySource.h"
#include "RootViewState.h"

#include "QmlTestHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks the page up on each call, as a section change may replace it. Without a page the title is
// empty, so a comparison fails instead of reading through a null pointer.
QString detailTitle(QObject *root)
{
    QQuickItem *page = QmlTestHarness::findItem(root, QStringLiteral("placeholderPage"));
    return page ? page->property("title").toString() : QString();
}

} // namespace

TEST(RootViewScreen, SwitchesSectionsAndTheHistoryPageOffscreen)
{
    // The models outlive the screens built over them.
    AppNavigationState navigation;
    QmlTestHarness harness;
    navigation.request(AppSection::uninstaller); // asked for while no window was open

    // The request above was made before this view existed, so the view has to take up the pending
    // section while it is created.
    QObject *root = harness.create("import Mirelune.App\nRootView {}\n",
                                   {{QStringLiteral("navigation"), QVariant::fromValue(&navigation)}});
    ASSERT_TRUE(root);
    auto *state = root->property("state").value<RootViewState *>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->selection(), AppSection::uninstaller);
    EXPECT_EQ(detailTitle(root), u"深度卸载");

    // Each request acts, including a second one for the same section.
    navigation.request(AppSection::settings);
    // Read without waiting: the view follows a request within the call itself.
    EXPECT_EQ(detailTitle(root), u"设置");
    // The direction is 1 from uninstaller to settings and -1 for the later move from settings to
    // cleanup.
    EXPECT_EQ(state->transitionDirection(), 1);
    QQuickItem *sweep = QmlTestHarness::findItem(root, QStringLiteral("sectionSweep"));
    ASSERT_TRUE(sweep);
    EXPECT_GT(sweep->opacity(), 0.0);
    // The sweep has to end at exactly 0, not merely fade close to it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->sweepOpacity() == 0.0; }, 3000));

    QQuickItem *historyEntry = QmlTestHarness::findItem(root, QStringLiteral("operationHistoryEntry"));
    ASSERT_TRUE(historyEntry);
    // The click needs window coordinates, so a point 20 in from the entry's corner is mapped to
    // the scene first.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      historyEntry->mapToScene(QPointF(20, 20)).toPoint());
    EXPECT_TRUE(state->showsOperationHistory());
    EXPECT_EQ(detailTitle(root), u"操作记录");
    // The history page lies over the selection and does not replace it, which is why the next
    // request names a section that is already selected.
    EXPECT_EQ(state->selection(), AppSection::settings);

    navigation.request(AppSection::settings);
    EXPECT_FALSE(state->showsOperationHistory());
    EXPECT_EQ(detailTitle(root), u"设置");

    // A sidebar row asks the navigation model, which the view then follows.
    QQuickItem *cleanupRow = QmlTestHarness::findItem(root, QStringLiteral("sectionRow-cleanup"));
    ASSERT_TRUE(cleanupRow);
    const quint64 revision = navigation.requestRevision();
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, cleanupRow->mapToScene(QPointF(30, 20)).toPoint());
    // Exactly one more: the click went through the navigation model, and did so once.
    EXPECT_EQ(navigation.requestRevision(), revision + 1);
    EXPECT_EQ(detailTitle(root), u"空间清理");
    EXPECT_EQ(state->transitionDirection(), -1);

    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

TEST(RootViewScreen, MainWindowKeepsTheDetailAndSidebarMinimumsAndOpensTheHistoryPage)
{
    auto store = std::make_shared<InMemoryKeyValueStore>();
    AppSettings settings(store);
    AppNavigationState navigation;
    auto historyStore = std::make_shared<InMemoryOperationHistoryStore>();
    OperationHistorySource history(historyStore, std::make_shared<InjectedTrashOpener>());
    // Only what the main window needs; factories left empty build nothing.
    AppEnvironment::Factories factories;
    // The factories capture the locals by reference, so settings, navigation and history have to
    // live as long as the environment may ask for them.
    factories.settings = [&] { return &settings; };
    factories.navigation = [&] { return &navigation; };
    factories.operationHistory = [&] { return &history; };
    factories.cleanupHistory = [] { return std::make_shared<InMemoryCleanupHistoryStore>(); };
    AppEnvironment environment(std::move(factories), QUrl());
    // Declared last, so that the window goes before the models it shows.
    QmlTestHarness harness;
    // Has to come before create(), because MainWindow is given no models as properties and looks
    // for them in the environment.
    AppEnvironment::install(&harness.engine(), &environment);

    QObject *object = harness.create("import Mirelune.App\nMainWindow {}\n");
    auto *window = qobject_cast<QQuickWindow *>(object);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width(), 1180);
    EXPECT_EQ(window->height(), 760);
    EXPECT_EQ(window->title(), u"Mire Lune");
    // The two parts make 978, which leaves the opening width of 1180 room to shrink.
    EXPECT_EQ(window->minimumWidth(), 218 + 760);
    EXPECT_GE(window->minimumHeight(), 590);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));

    // The sidebar's history entry shows the history page over the application's history store.
    QQuickItem *historyEntry = QmlTestHarness::findItem(window->contentItem(), QStringLiteral("operationHistoryEntry"));
    ASSERT_TRUE(historyEntry);
    QTest::mouseClick(window, Qt::LeftButton, {}, historyEntry->mapToScene(QPointF(20, 20)).toPoint());
    // The empty state does not exist until the page is built, so each poll searches for it again
    // and takes null as not yet.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem *empty = QmlTestHarness::findItem(window->contentItem(), QStringLiteral("emptyState"));
            return empty && empty->isVisible();
        },
        5000));
    // Showing the page reads the store once; the count goes to 2 below only if a second page is
    // built.
    EXPECT_EQ(historyStore->loadCount(), 1);

    // Leaving the page discards it; coming back builds a new page, which reads the history again.
    navigation.request(AppSection::settings);
    QTest::mouseClick(window, Qt::LeftButton, {}, historyEntry->mapToScene(QPointF(20, 20)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return historyStore->loadCount() == 2; }, 5000));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    window->close();
}
