// What a real X window shows against what its scene holds, on the software backend. Qt Quick's
// software renderer repaints only the regions that changed and hands only those to the window
// system, so an item that paints beyond what the renderer counted as changed leaves pixels on screen
// that no later frame replaces, and a render of the scene never shows them. Each test brings the main
// window to a moment where that has happened before (a scroll under the menu bar, a popup closing, a
// page switch), takes the X server's pixels of the window and compares them with a fresh render of the
// scene under the picture check's block rule.
//
// Runs under a virtual X server on the xcb platform (tests/e2e/CMakeLists.txt).

#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "OperationPlanSaveSession.h"
#include "PictureComparison.h"
#include "QmlTestHarness.h"
#include "SteadyTextCursor.h"
#include "TestPictures.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>

namespace {

class PresentedFrameEndToEndTest : public ApplicationWindowFixture
{
protected:
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), u"xcb") << "the X server's pixels are the subject here";
        ASSERT_EQ(window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }

    // One notch of the wheel over `at` (scene coordinates), down when `notches` is negative.
    void wheel(const QPointF &at, int notches)
    {
        for (int step = 0; step < std::abs(notches); ++step) {
            QWheelEvent event(at, window()->mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // With its time, as the X server's wheel reaches the window: a flick's speed comes from it.
            event.setTimestamp(++m_wheelTime * 60);
            QCoreApplication::sendEvent(window(), &event);
            // A frame at every position: the fault shows where one frame's repaint meets the next.
            QTest::qWait(60);
        }
    }

    // Once the window has stopped drawing, its pixels on the X server against a render of the scene
    // at the same moment: no block may differ under the picture check's rule. The pictures and their
    // difference are kept when they do. Live parts change the window by themselves (a health sampling
    // pass starting disables 立即刷新), so the pixels are read between two renders of the scene, and
    // read again when the two renders differ: a difference the scene itself made between the readings
    // is no fault of the frames presented.
    void expectPresentedIsScene(const QString &moment)
    {
        QImage presented;
        QImage scene;
        for (int reading = 0;; ++reading) {
            ASSERT_LT(reading, 10) << moment.toStdString() << ": the scene never held still for a reading";
            ASSERT_TRUE(waitUntilSettled())
                << moment.toStdString() << ": still drawing: " << runningAnimations().join(u", ").toStdString();
            const QImage before = renderScene(window()).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(before.isNull()) << moment.toStdString();
            ASSERT_TRUE(waitUntilSettled())
                << moment.toStdString() << ": still drawing: " << runningAnimations().join(u", ").toStdString();
            // Nothing may draw the window between its last frame and this read.
            presented =
                window()->screen()->grabWindow(window()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            scene = renderScene(window()).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(scene.isNull()) << moment.toStdString();
            if (scene == before)
                break;
        }
        ASSERT_EQ(presented.size(), scene.size()) << moment.toStdString();
        const PictureComparison::Outcome outcome = PictureComparison::compare(presented, scene);
        if (outcome.failingBlocks > 0) {
            presented.save(testPicturePath(u"presented-"_qs + moment + u".png"_qs));
            scene.save(testPicturePath(u"scene-"_qs + moment + u".png"_qs));
            outcome.diff.save(testPicturePath(u"presented-diff-"_qs + moment + u".png"_qs));
        }
        EXPECT_EQ(outcome.failingBlocks, 0) << moment.toStdString() << ": " << outcome.differingPixels
                                            << " pixels on screen are not what the scene holds; pictures in "
                                            << testPicturePath({}).toStdString();
    }

    QQuickItem *menuBar() const { return window()->property("menuBar").value<QQuickItem *>(); }

    // The item at `index` of a menu bar or a menu.
    static QQuickItem *itemAt(QObject *container, int index)
    {
        QQuickItem *found = nullptr;
        QMetaObject::invokeMethod(container, "itemAt", Q_RETURN_ARG(QQuickItem *, found), Q_ARG(int, index));
        return found;
    }

    quint64 m_wheelTime = 0;
};

TEST_F(PresentedFrameEndToEndTest, ScrollingTheSettingsPageUnderTheMenuBarLeavesNothingBehind)
{
    m_app->navigation()->request(AppSection::settings);
    ASSERT_TRUE(waitForItem("settingsScroll"));
    ASSERT_TRUE(waitUntilSettled());
    expectPresentedIsScene(u"settings-shown"_qs);

    // Cards scroll under the menu bar, come back and go again, a frame at each notch, with the pointer
    // resting on the page as a wheel's would, so that what passes under it lights up and goes dark.
    const QPointF overPage(700, 500);
    QTest::mouseMove(window(), overPage.toPoint());
    wheel(overPage, -8);
    wheel(overPage, 5);
    wheel(overPage, -3);
    expectPresentedIsScene(u"settings-scrolled"_qs);

    // The same page moved a few pixels a frame from the top to well down, so that every card passes
    // every relation to the edge of the view that clips it: partly out, wholly out, out of the window.
    QQuickItem *scroll = item("settingsScroll");
    for (double y = 0; y < 900; y += 7.3) {
        scroll->setProperty("contentY", y);
        QTest::qWait(25);
    }
    expectPresentedIsScene(u"settings-stepped"_qs);
}

TEST_F(PresentedFrameEndToEndTest, TheApplicationMenuLeavesNothingBehindWhenItCloses)
{
    ASSERT_TRUE(waitUntilSettled());
    QQuickItem *bar = menuBar();
    ASSERT_NE(bar, nullptr);
    QQuickItem *applicationMenu = QmlTestHarness::findItem(bar, u"menuBarTitle"_qs);
    ASSERT_NE(applicationMenu, nullptr);
    click(applicationMenu);
    QObject *menu = applicationMenu->property("menu").value<QObject *>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }));
    // The pointer over the first item lights it.
    QQuickItem *firstItem = itemAt(menu, 0);
    ASSERT_NE(firstItem, nullptr);
    ASSERT_TRUE(waitUntilPopupSettled(firstItem));
    QTest::mouseMove(
        window(), firstItem->mapToScene(QPointF(firstItem->width() / 2, firstItem->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstItem->property("highlighted").toBool(); }));
    ASSERT_TRUE(waitUntilSettled());
    expectPresentedIsScene(u"menu-open"_qs);

    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }));
    expectPresentedIsScene(u"menu-closed"_qs);
}

TEST_F(PresentedFrameEndToEndTest, ThePlanExportDialogLeavesNothingBehindWhenItCloses)
{
    // The window comes to rest with the panel's file name field focused.
    const SteadyTextCursor steadyCursor;
    scanToResults();
    openPlanSavePanel();
    const auto session = [&] { return item("cleanupView")->findChild<OperationPlanSaveSession *>(); };
    ASSERT_TRUE(session() && session()->pending());
    ASSERT_TRUE(waitUntilSettled());
    expectPresentedIsScene(u"export-open"_qs);

    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session(); }));
    ASSERT_TRUE(waitUntilHidden("folderChooserFileName"));
    expectPresentedIsScene(u"export-closed"_qs);
}

TEST_F(PresentedFrameEndToEndTest, SwitchingPagesLeavesNothingOfTheLastPage)
{
    m_app->navigation()->request(AppSection::settings);
    ASSERT_TRUE(waitForItem("settingsScroll"));
    QTest::mouseMove(window(), QPoint(700, 500));
    wheel(QPointF(700, 500), -6);
    ASSERT_TRUE(waitUntilSettled());
    for (AppSection section : {AppSection::cleanup, AppSection::overview, AppSection::uninstaller}) {
        m_app->navigation()->request(section);
        expectPresentedIsScene(u"page-"_qs + AppSections::storedForm(section));
    }
}

} // namespace
