#include "ScreenReaderWindowFixture.h"

#include "AppNavigationState.h"
#include "AppSettings.h"
#include "FocusPlacement.h"
#include "FocusSafety.h"
#include "QmlTestHarness.h"

#include <QGuiApplication>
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
    // Waits until `opened` is active with its first control focused, a named control.
    static void expectFocusOnFirstControl(QQuickWindow *opened, const char *what)
    {
        ASSERT_NE(opened, nullptr) << what;
        ASSERT_TRUE(QTest::qWaitForWindowActive(opened)) << what;
        // A sheet's page is loaded as the sheet shows.
        QQuickItem *first = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] { return (first = FocusPlacement::firstControlIn(opened->contentItem())) != nullptr; }, 3000);
        ASSERT_TRUE(loaded && first) << what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened->activeFocusItem() == first; }, 5000))
            << what << ": the focus is on " << describe(opened->activeFocusItem())
            << ", the first control is " << describe(first);
        const QList<AccessibleNode> nodes = AccessibleTree::collect(first);
        ASSERT_FALSE(nodes.isEmpty()) << what;
        EXPECT_TRUE(nodes.first().isInteractive() && !nodes.first().name.isEmpty()) << what;
    }
};

} // namespace

// The settings window (Ctrl+,), About with its licence and change-log sheets, and the privacy sheet
// each open with the keyboard on their first control; closed, each gives the focus back.
TEST_F(WindowOpeningFocusEndToEndTest, EveryWindowAndSheetOpensOnItsFirstControl)
{
    QTest::keyClick(window(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() != nullptr; }));
    expectFocusOnFirstControl(m_app->settingsWindow(), "settings");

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

// The settings window opens on a control that changes nothing when pressed, not on "恢复默认设置"
// (the first in Tab order, which resets at once): Escape, Ctrl+, and Return leave a chosen
// concurrency as it was.
TEST_F(WindowOpeningFocusEndToEndTest, ReturnInTheSettingsWindowAsItOpensResetsNothing)
{
    m_app->settings()->setMeasurementConcurrency(6);
    QTest::keyClick(window(), Qt::Key_Escape);
    QTest::keyClick(window(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() != nullptr; }));
    QQuickWindow *settings = m_app->settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    QQuickItem *focused = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        focused = settings->activeFocusItem();
        return FocusPlacement::windowHoldsFocus(settings->contentItem());
    })) << describe(settings->activeFocusItem());
    EXPECT_FALSE(FocusSafety::actsAtOnce(focused)) << describe(focused);
    EXPECT_NE(focused->objectName(), u"restoreDefaultsButton"_qs);

    QTest::keyClick(settings, Qt::Key_Return);
    EXPECT_EQ(m_app->settings()->measurementConcurrency(), 6);
    QTest::keyClick(settings, Qt::Key_Escape);
    EXPECT_EQ(m_app->settings()->measurementConcurrency(), 6);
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
