// What the main window presents after the roads a user takes: the application menu closed every way,
// the move-to-Trash confirmation opened from a scrolled page, the focus given back by the plan's save
// panel. Runs in a real X window (tests/e2e/CMakeLists.txt): the pointer's hover comes and goes there as
// the X server reports it.

#include "ApplicationWindowFixture.h"

#include "FocusScroller.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class ScreensAsPresentedEndToEndTest : public ApplicationWindowFixture
{
protected:
    QQuickItem *menuTitle() const
    {
        QQuickItem *bar = window()->property("menuBar").value<QQuickItem *>();
        if (!bar)
            return nullptr;
        QList<QQuickItem *> pending{bar};
        while (!pending.isEmpty()) {
            QQuickItem *candidate = pending.takeFirst();
            if (candidate->inherits("QQuickMenuBarItem") || candidate->objectName() == u"menuBarTitle")
                return candidate;
            pending.append(candidate->childItems());
        }
        return nullptr;
    }
    QImage titlePicture() const
    {
        QQuickItem *title = menuTitle();
        const QImage image = window()->grabWindow();
        const QRectF area = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        return image.copy(QRectF(area.topLeft() * image.devicePixelRatio(), area.size() * image.devicePixelRatio())
                              .toAlignedRect());
    }
    QObject *openApplicationMenu()
    {
        QQuickItem *title = menuTitle();
        EXPECT_NE(title, nullptr);
        if (!title)
            return nullptr;
        click(title);
        QObject *menu = title->property("menu").value<QObject *>();
        EXPECT_NE(menu, nullptr);
        EXPECT_TRUE(menu && QTest::qWaitFor([&] { return menu->property("opened").toBool(); }));
        return menu;
    }
    // The pointer over the page, away from the menu bar.
    void movePointerAway() { QTest::mouseMove(window(), QPoint(700, 500)); }
};

} // namespace

// The application menu's title is lit while its menu is open and rests again once it has closed,
// whether by Escape, a click elsewhere, a second click on the title, an item chosen or the window left
// for another; each time, the next click on the title opens the menu again.
TEST_F(ScreensAsPresentedEndToEndTest, TheApplicationMenuTitleRestsAgainWhicheverWayTheMenuCloses)
{
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    movePointerAway();
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_NE(menuTitle(), nullptr);
    const QImage resting = titlePicture();

    const struct
    {
        const char *road;
        std::function<void(QObject *menu)> close;
    } roads[] = {
        {"Escape", [&](QObject *) { QTest::keyClick(window(), Qt::Key_Escape); }},
        {"a click elsewhere", [&](QObject *) { QTest::mouseClick(window(), Qt::LeftButton, {}, QPoint(700, 500)); }},
        {"the title clicked again", [&](QObject *) { click(menuTitle()); }},
        {"an item chosen",
         [&](QObject *menu) {
             QQuickItem *about = nullptr;
             QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, about), Q_ARG(int, 0));
             ASSERT_NE(about, nullptr);
             ASSERT_EQ(about->property("text").toString(), u"关于 Mire Lune"_qs);
             ASSERT_TRUE(waitUntilPopupSettled(about));
             click(about);
         }},
        {"the window left",
         [&](QObject *) {
             m_app->openWindow(u"settings"_qs);
             ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() && m_app->settingsWindow()->isActive(); }));
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        QObject *menu = openApplicationMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitUntilSettled());
        EXPECT_NE(titlePicture(), resting) << "the title is not lit while its menu is open";
        road.close(menu);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }));
        // Whatever the road opened is closed, and the main window is in front again.
        for (QWindow *other : QGuiApplication::topLevelWindows()) {
            if (other != window() && other->isVisible())
                other->close();
        }
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        movePointerAway();
        ASSERT_TRUE(waitUntilSettled());
        const QImage now = titlePicture();
        if (now != resting) {
            now.save(testPicturePath(u"menu-title-after-"_qs + QString::fromLatin1(road.road) + u".png"_qs));
            ADD_FAILURE() << "the title stays lit";
        }
    }
}

// The move-to-Trash confirmation opened from the cleanable-items page stands centred over the window,
// whatever the page had scrolled to.
TEST_F(ScreensAsPresentedEndToEndTest, TheMoveToTrashConfirmationIsCentredOverTheWindow)
{
    scanToResults();
    tickFirstResultRow("moveToTrashButton");
    QQuickItem *move = item("moveToTrashButton");
    reveal(move);
    click(move);
    ASSERT_TRUE(waitForItem("confirmationMessage"));
    ASSERT_TRUE(waitUntilPopupSettled(item("confirmationMessage")));
    const QQuickItem *surface = popupHolding(item("confirmationMessage"));
    ASSERT_NE(surface, nullptr);
    const QRectF placed = surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
    savePicture(u"e2e-trash-confirmation-centred.png"_qs);
    EXPECT_NEAR(placed.center().x(), window()->width() / 2.0, 1.0) << placed.x() << "," << placed.y();
    EXPECT_NEAR(placed.center().y(), window()->height() / 2.0, 1.0) << placed.x() << "," << placed.y();
}

// A button pressed while half cut off at the bottom of the page opens the plan's save panel; Escape
// gives the focus back to it, and the page scrolls it into view as Tab would.
TEST_F(ScreensAsPresentedEndToEndTest, TheFocusGivenBackByTheSavePanelIsScrolledIntoView)
{
    scanToResults();
    tickFirstResultRow();
    QQuickItem *exportButton = item("exportPlanButton");
    ASSERT_TRUE(waitUntilSettled());
    // The page scrolled so that the button's lower half lies below the view's edge.
    QQuickItem *scroller = item("cleanupPageScroller");
    ASSERT_NE(scroller, nullptr);
    auto *content = scroller->property("contentItem").value<QQuickItem *>();
    const qreal buttonTop = exportButton->mapToItem(content, QPointF()).y();
    const qreal contentY = buttonTop + exportButton->height() / 2 - scroller->height();
    ASSERT_GT(contentY, 0) << "the page is too short to cut the button off";
    scroller->setProperty("contentY", contentY);
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_FALSE(FocusScroller::isInView(exportButton));
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      exportButton->mapToScene(QPointF(exportButton->width() / 2, 4)).toPoint());
    ASSERT_TRUE(waitForItem("folderChooserFileName"));
    ASSERT_TRUE(waitUntilPopupSettled(item("folderChooserFileName")));
    QTest::keyClick(window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("folderChooserFileName"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->activeFocusItem() == exportButton; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FocusScroller::isInView(exportButton); }))
        << "the focused button stays cut off at the bottom of the page: its top at "
        << exportButton->mapToItem(scroller, QPointF()).y() << " of " << scroller->height();
    savePicture(u"e2e-export-focus-returned.png"_qs);
}
