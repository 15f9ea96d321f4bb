#include "ScreenReaderWindowFixture.h"

#include "AppNavigationState.h"
#include "AppSettings.h"
#include "CleanupViewModel.h"
#include "FrameCounter.h"
#include "StandardLocations.h"
#include "QmlTestHarness.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every window and sheet of the running application, opened as the user opens it, with the keyboard
// watched: where the focus is once it is in front.
class WindowOpeningFocusEndToEndTest : public ScreenReaderWindowFixture
{
protected:
    static QQuickWindow *shown(const QString &objectNameOrTitle)
    {
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            if ((candidate->objectName() == objectNameOrTitle || candidate->title() == objectNameOrTitle) &&
                candidate->isVisible())
                return qobject_cast<QQuickWindow *>(candidate);
        }
        return nullptr;
    }
    static std::string describe(QQuickItem *focused)
    {
        if (!focused)
            return "nothing";
        const QList<AccessibleNode> nodes = AccessibleTree::collect(focused);
        const QString name = nodes.isEmpty() ? QString() : nodes.first().name;
        return QString(focused->objectName() + u" ("_qs + name + u")"_qs).toStdString();
    }
    // The label a control shows, else the name it is read by.
    static QString shownLabel(const AccessibleNode &node)
    {
        const QString text = node.item->property("text").toString().simplified();
        return text.isEmpty() ? node.name.simplified() : text;
    }
    // Where a user who reaches the controls of `opened` in reading order meets the first one that
    // changes nothing when pressed: the first enabled Tab stop of the window's tree that holds no value
    // a key changes (a switch, check box, option, slider, spin box or combo box, by its role and
    // state) and is none of the buttons that act at once (`acting`, by the labels they show).
    static QQuickItem *firstControlThatChangesNothing(QQuickWindow *opened, const QStringList &acting)
    {
        for (const AccessibleNode &node : AccessibleTree::collect(opened->contentItem())) {
            if (!node.exposed || !node.isInteractive() || node.state.disabled || !node.item->activeFocusOnTab() ||
                node.changesStateWhenPressed() || acting.contains(shownLabel(node)))
                continue;
            return node.item;
        }
        return nullptr;
    }
    // Waits until `opened` is active, at rest, with the keyboard on the first control that changes
    // nothing, a named one. `acting`: the labels of the buttons on it that act the moment they are
    // pressed.
    static void expectFocusOnFirstControl(QQuickWindow *opened, const char *what, const QStringList &acting = {})
    {
        ASSERT_NE(opened, nullptr) << what;
        ASSERT_TRUE(QTest::qWaitForWindowActive(opened)) << what;
        // A sheet's page is loaded as the sheet shows: the window is read once it has stopped drawing.
        FrameCounter frames(opened);
        opened->update();
        ASSERT_TRUE(frames.waitUntilStill(250)) << what;
        QQuickItem *first = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                first = firstControlThatChangesNothing(opened, acting);
                return first && opened->activeFocusItem() == first;
            },
            5000))
            << what << ": the focus is on " << describe(opened->activeFocusItem()) << ", the first control is "
            << describe(first);
        ASSERT_NE(first, nullptr) << what;
        const QList<AccessibleNode> nodes = AccessibleTree::collect(first);
        ASSERT_FALSE(nodes.isEmpty()) << what;
        EXPECT_FALSE(nodes.first().name.isEmpty()) << what;
    }
};

} // namespace

// The settings window (Ctrl+,), About with its licence and change-log sheets, and the privacy sheet
// each open with the keyboard on their first control; closed, each gives the focus back.
TEST_F(WindowOpeningFocusEndToEndTest, EveryWindowAndSheetOpensOnItsFirstControl)
{
    QTest::keyClick(window(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() != nullptr; }));
    // The settings page resets every setting with "恢复默认设置" and withdraws an ignore rule with "撤销" at
    // once; its clearing buttons ask first.
    expectFocusOnFirstControl(m_app->settingsWindow(), "settings", {u"恢复默认设置"_qs, u"撤销"_qs});

    // The privacy sheet over the settings page.
    QQuickItem *settingsView =
        QmlTestHarness::findItem(m_app->settingsWindow()->contentItem(), u"settingsView"_qs);
    ASSERT_NE(settingsView, nullptr);
    QMetaObject::invokeMethod(settingsView->property("privacySheet").value<QObject *>(), "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"privacySheetWindow"_qs) != nullptr; }));
    expectFocusOnFirstControl(shown(u"privacySheetWindow"_qs), "privacy sheet");
    QTest::keyClick(shown(u"privacySheetWindow"_qs), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"privacySheetWindow"_qs) == nullptr; }));
    m_app->settingsWindow()->close();

    m_app->openWindow(u"about"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"关于 Mire Lune"_qs) != nullptr; }));
    QQuickWindow *about = shown(u"关于 Mire Lune"_qs);
    expectFocusOnFirstControl(about, "about");
    for (const char *button : {"about.license", "about.changelog"}) {
        QQuickItem *opener = QmlTestHarness::findItem(about->contentItem(), QString::fromLatin1(button));
        ASSERT_NE(opener, nullptr) << button;
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(about, Qt::Key_Space);
        QQuickWindow *sheet = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            sheet = QGuiApplication::focusWindow() != about
                        ? qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow())
                        : nullptr;
            return sheet != nullptr;
        })) << button;
        expectFocusOnFirstControl(sheet, button);
        QTest::keyClick(sheet, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return about->activeFocusItem() == opener; })) << button;
    }
}

// The settings window opens on a control that changes nothing when pressed: not on "恢复默认设置"
// (the first in Tab order, which resets at once), nor on a switch, check box, option, slider or list
// that a key flips or moves. Return, Space and Escape there leave every stored setting as it was.
TEST_F(WindowOpeningFocusEndToEndTest, KeysOnTheSettingsWindowsOpeningFocusChangeNoStoredSetting)
{
    // Settings away from their defaults, so that a reset shows too.
    m_app->settings()->setMeasurementConcurrency(6);
    m_app->settings()->setAutoRefreshDashboard(!m_app->settings()->autoRefreshDashboard());
    const auto stored = [] {
        QFile file(StandardLocations::live().userDefaultsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = stored();
    ASSERT_FALSE(before.isEmpty());

    QTest::keyClick(window(), Qt::Key_Escape);
    QTest::keyClick(window(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() != nullptr; }));
    QQuickWindow *settings = m_app->settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QQuickItem *focused = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        focused = settings->activeFocusItem();
        return focused && focused != settings->contentItem() && focused->activeFocusOnTab();
    })) << describe(settings->activeFocusItem());
    const QList<AccessibleNode> node = AccessibleTree::collect(focused);
    ASSERT_FALSE(node.isEmpty()) << describe(focused);
    EXPECT_FALSE(node.first().changesStateWhenPressed()) << describe(focused);

    // A key that acts may rebuild the page, or close the window, around the control.
    const std::string opening = describe(focused);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        QTest::keyClick(settings, key);
        // What a key sets off is written before the key's event returns; a turn of the event loop
        // lets what was queued by it run too.
        QCoreApplication::processEvents();
        EXPECT_EQ(stored().toStdString(), before.toStdString())
            << QKeySequence(key).toString().toStdString() << " on " << opening;
    }
}

// The tray panel opens on its first button; "打开完整应用" brings back a closed main window with the
// keyboard on its first control; "查看可清理项目" disables nothing but leaves the panel, and the
// focus lands on the page it opened.
TEST_F(WindowOpeningFocusEndToEndTest, TheTrayPanelAndTheWindowsItOpensStartOnTheirControls)
{
    window()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window() || !window()->isVisible(); }));
    m_app->openWindow(u"menuBarPanel"_qs);
    QQuickWindow *panel = m_app->menuBarPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    panel->requestActivate();
    expectFocusOnFirstControl(panel, "tray panel");

    QQuickItem *openFull = QmlTestHarness::findItem(panel->contentItem(), u"openFullAppButton"_qs);
    ASSERT_NE(openFull, nullptr);
    QMetaObject::invokeMethod(openFull, "clicked");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window() && window()->isVisible(); }));
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *focused = window()->activeFocusItem();
        return focused && focused->activeFocusOnTab();
    })) << "the reopened window has the focus on "
        << describe(window()->activeFocusItem());

    m_app->openWindow(u"menuBarPanel"_qs);
    panel = m_app->menuBarPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    panel->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QQuickItem *cleanable = QmlTestHarness::findItem(panel->contentItem(), u"viewCleanableItemsButton"_qs);
    ASSERT_NE(cleanable, nullptr);
    QMetaObject::invokeMethod(cleanable, "clicked");
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    ASSERT_TRUE(waitForItem("detailLoader"));
    QQuickItem *page = item("detailLoader");
    EXPECT_EQ(m_app->navigation()->requestedSectionId(), u"cleanup"_qs);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *focused = window()->activeFocusItem();
        return focused && page->isAncestorOf(focused) && focused->activeFocusOnTab();
    })) << "the focus is on "
        << describe(window()->activeFocusItem());
}

// When an action replaces the control the keyboard was on, the keyboard goes to a control of what the
// action shows, inside the page, whole on screen, with its ring: a cleanup scan started with Space,
// the section's pages switched with Ctrl+2 and Ctrl+1, an export that has written its plan.
TEST_F(WindowOpeningFocusEndToEndTest, AnActionThatReplacesTheFocusedControlLeavesTheKeyboardNearbyInView)
{
    // Whole inside the window and inside every clipping view around it.
    const auto wholeOnScreen = [this](QQuickItem *control) {
        const QRectF shown = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
        if (!QRectF(0, 0, window()->width(), window()->height()).contains(shown))
            return false;
        for (QQuickItem *around = control->parentItem(); around; around = around->parentItem()) {
            if (around->clip() &&
                !around->mapRectToScene(QRectF(0, 0, around->width(), around->height())).adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
                return false;
        }
        return true;
    };
    const auto expectKeyboardNearby = [&](const char *after) {
        QQuickItem *page = item("detailLoader");
        ASSERT_NE(page, nullptr);
        QQuickItem *focused = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            focused = window()->activeFocusItem();
            return focused && focused->isVisible() && focused->activeFocusOnTab() && page->isAncestorOf(focused) &&
                   wholeOnScreen(focused);
        })) << after << ": the focus is on " << describe(window()->activeFocusItem());
        QQuickItem *ring = focused ? QmlTestHarness::findItem(focused, u"focusRing"_qs) : nullptr;
        EXPECT_TRUE(ring && ring->isVisible()) << after << ": no ring is drawn around " << describe(focused);
    };

    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("startScanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel() && viewModel()->ignoreList().isOperational(); }, 10000));
    item("startScanButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageKey() == u"results"; }, 30000)) << pageKey().toStdString();
    expectKeyboardNearby("a scan started with Space");

    QTest::keyClick(window(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(waitForItem("resultEmptyState"));
    expectKeyboardNearby("Ctrl+2");
    QTest::keyClick(window(), Qt::Key_1, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("exportPlanButton") && item("exportPlanButton")->isVisible(); }));
    expectKeyboardNearby("Ctrl+1");

    // An export answered through the own save panel: the line that tells it shows above the actions.
    openPlanSavePanel();
    QQuickItem *path = item("folderChooserPath");
    path->setProperty("text", QDir::homePath());
    path->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return item("folderChooserSelection")->property("text").toString().startsWith(u"将保存为 "_qs + QDir::homePath());
    }));
    item("folderChooserFileName")->setProperty("text", u"计划.json"_qs);
    click(item("folderChooserAccept"));
    ASSERT_TRUE(waitUntilHidden("folderChooserFileName"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("exportFeedback") && item("exportFeedback")->isVisible(); }));
    ASSERT_TRUE(waitUntilSettled());
    expectKeyboardNearby("an export that wrote its plan");
    EXPECT_EQ(window()->activeFocusItem(), item("exportPlanButton")) << describe(window()->activeFocusItem());
}
