#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "FileKeyValueStore.h"
#include "OnboardingViewModel.h"
#include "PermissionStatusViewModel.h"
#include "QmlTestHarness.h"
#include "SettingsPageServices.h"
#include "SpaceChangeStoragePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {

QJsonObject storedDefaults()
{
    QFile defaults(FileKeyValueStore::defaultFilePath());
    return defaults.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(defaults.readAll()).object()
                                              : QJsonObject();
}

// The settings page shown in the main window's settings section and, on request, in the settings
// window, over the application with its own session bus.
class SettingsEndToEndTest : public InjectedServicesWindowFixture
{
protected:
    QQuickItem *mainPage() const { return item("settingsView"); }
    QQuickItem *windowPage() const
    {
        QQuickWindow *settings = m_app->settingsWindow();
        return settings ? QmlTestHarness::findItem(settings->contentItem(), u"settingsView"_qs) : nullptr;
    }
    QQuickItem *in(QQuickItem *page, const char *name) const
    {
        return QmlTestHarness::findItem(page, QString::fromLatin1(name));
    }
    void showSection()
    {
        m_app->navigation()->request(AppSection::settings);
        ASSERT_TRUE(waitForItem("settingsView"));
    }
    void openSettingsWindow()
    {
        m_app->openWindow(u"settings"_qs);
        ASSERT_NE(m_app->settingsWindow(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_app->settingsWindow()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return windowPage() && windowPage()->isVisible(); }, 20000));
    }
    // Scrolls the page to the item and clicks it in the page's own window.
    void clickOnPage(QQuickItem *page, const char *name)
    {
        QQuickItem *target = in(page, name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(QmlTestHarness::scrollIntoView(in(page, "settingsScroll"), target)) << name;
        // Let the scrolled frame be drawn before the pointer arrives.
        QTest::qWait(50);
        ASSERT_TRUE(target->isEnabled()) << name;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(target->window(), Qt::LeftButton, {}, centre.toPoint());
    }
    static PermissionStatusViewModel *pagePermissions(QQuickItem *page)
    {
        auto *services = page->property("services").value<SettingsPageServices *>();
        return services ? services->permissionViewModel() : nullptr;
    }
};

// A space-change history that cannot be read, put in place before the application starts.
class DamagedSpaceChangeHistoryEndToEndTest : public SettingsEndToEndTest
{
protected:
    DamagedSpaceChangeHistoryEndToEndTest()
    {
        const QString path = SpaceChangeStoragePaths::in().historyFilePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("{\"formatVersion\": 1, \"snapshots\": [");
    }
};

} // namespace

// The settings section and the settings window are open together, each a page with a permission
// model of its own; a switch changed in one shows at once in the other and in the defaults file.
TEST_F(SettingsEndToEndTest, TheSectionAndTheWindowShowOneChangeTogether)
{
    ASSERT_TRUE(m_bus.isRunning());
    ASSERT_NO_FATAL_FAILURE(showSection());
    ASSERT_NO_FATAL_FAILURE(openSettingsWindow());
    QQuickItem *section = mainPage();
    QQuickItem *window = windowPage();
    ASSERT_NE(pagePermissions(section), nullptr);
    ASSERT_NE(pagePermissions(window), nullptr);
    EXPECT_NE(pagePermissions(section), pagePermissions(window));
    EXPECT_NE(pagePermissions(section), m_app->permissionStatus());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pagePermissions(section)->lastQueriedAt() && pagePermissions(window)->lastQueriedAt(); },
        20000));
    EXPECT_TRUE(section->property("embedded").toBool());
    EXPECT_FALSE(window->property("embedded").toBool());
    EXPECT_GE(m_app->settingsWindow()->minimumWidth(), 620);
    EXPECT_GE(m_app->settingsWindow()->minimumHeight(), 600);

    // The window lays its page out before it has its size; the rows still end up as tall as their
    // contents, each control inside its row.
    for (const char *name :
         {"measurementConcurrencyPicker", "includeSystemApplicationsSwitch", "dashboardRefreshPicker",
          "openPrivacySettingsButton", "spaceChangeClearButton"}) {
        SCOPED_TRACE(name);
        QQuickItem *control = in(window, name);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return control->y() >= 0 &&
                   control->y() + control->height() <= control->parentItem()->height() + 0.5;
        }));
    }
    ASSERT_TRUE(in(window, "analyzeAssociatedComponentsSwitch")->property("checked").toBool());
    clickOnPage(window, "analyzeAssociatedComponentsSwitch");
    EXPECT_FALSE(m_app->settings()->analyzeAssociatedComponents());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !in(section, "analyzeAssociatedComponentsSwitch")->property("checked").toBool(); }));
    EXPECT_EQ(storedDefaults().value(u"settings.analyzeAssociatedComponents"_qs), QJsonValue(false));

    clickOnPage(section, "analyzeAssociatedComponentsSwitch");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return in(window, "analyzeAssociatedComponentsSwitch")->property("checked").toBool(); }));
    EXPECT_EQ(storedDefaults().value(u"settings.analyzeAssociatedComponents"_qs), QJsonValue(true));
    savePicture(u"settings-section.png"_qs);
    savePicture(m_app->settingsWindow(), u"settings-window.png"_qs);
}

// "重新查看首次使用" in the settings window shows the guide over the main window at its first screen,
// and the stored completion stays.
TEST_F(SettingsEndToEndTest, ReopeningTheGuideFromTheWindowShowsItInTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(openSettingsWindow());
    ASSERT_TRUE(m_app->onboarding()->hasCompleted());
    EXPECT_FALSE(item("onboardingLayer") && item("onboardingLayer")->isVisible());

    clickOnPage(windowPage(), "reopenOnboardingButton");
    ASSERT_TRUE(waitForItem("onboardingView"));
    EXPECT_EQ(item("onboardingPosition")->property("text").toString(), u"第 1 / 3 屏");
    EXPECT_TRUE(m_app->onboarding()->hasCompleted());
    EXPECT_EQ(storedDefaults().value(u"onboarding.completed"_qs), QJsonValue(true));
    EXPECT_EQ(storedDefaults().value(u"onboarding.completionMarkerVersion"_qs), QJsonValue(1));
}

// With the main window closed to the tray, "重新查看首次使用" in the settings window opens the main
// window again, in front of the settings window, with the guide at its first screen.
TEST_F(SettingsEndToEndTest, ReopeningTheGuideWithTheMainWindowClosedBringsItBackInFront)
{
    ASSERT_NO_FATAL_FAILURE(openSettingsWindow());
    QPointer<QQuickWindow> closed = m_app->mainWindow();
    closed->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }));
    EXPECT_EQ(m_app->mainWindow(), nullptr);
    m_app->settingsWindow()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == m_app->settingsWindow(); }));

    clickOnPage(windowPage(), "reopenOnboardingButton");
    ASSERT_NE(m_app->mainWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_app->mainWindow()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == m_app->mainWindow(); }))
        << "the main window is in front";
    ASSERT_TRUE(waitForItem("onboardingView"));
    EXPECT_EQ(item("onboardingPosition")->property("text").toString(), u"第 1 / 3 屏");
    EXPECT_TRUE(m_app->onboarding()->isPresented());
    savePicture(u"settings-window-reopened-guide.png"_qs);
}

// A history file that cannot be read shows its condition on the records card and clears, after the
// confirmation, to a sound history with no record.
TEST_F(DamagedSpaceChangeHistoryEndToEndTest, ShowsTheConditionAndClearsToNoRecord)
{
    ASSERT_NO_FATAL_FAILURE(showSection());
    QQuickItem *page = mainPage();
    EXPECT_EQ(in(page, "spaceChangeConditionLine")->property("text").toString(),
              u"历史记录文件无法读取或校验失败；原文件已保留，可在确认后清除并重新开始。");
    EXPECT_TRUE(in(page, "spaceChangeConditionLine")->isVisible());

    // In the settings window, Escape answers the open confirmation (cancel) and leaves the window.
    ASSERT_NO_FATAL_FAILURE(openSettingsWindow());
    clickOnPage(windowPage(), "spaceChangeClearButton");
    QObject *windowDialog = windowPage()
                                ->property("spaceChangeSection")
                                .value<QObject *>()
                                ->findChild<QObject *>(u"spaceChangeClearConfirmation"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowDialog->property("opened").toBool(); }));
    QTest::keyClick(m_app->settingsWindow(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windowDialog->property("visible").toBool(); }));
    EXPECT_TRUE(m_app->settingsWindow() && m_app->settingsWindow()->isVisible());
    EXPECT_FALSE(m_app->spaceChangeHistory()->isReady());
    QTest::keyClick(m_app->settingsWindow(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_app->settingsWindow(); }));

    clickOnPage(page, "spaceChangeClearButton");
    QObject *dialog = page->property("spaceChangeSection")
                          .value<QObject *>()
                          ->findChild<QObject *>(u"spaceChangeClearConfirmation"_qs);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }));
    QQuickItem *confirm = QmlTestHarness::findItem(dialog->property("contentItem").value<QQuickItem *>(),
                                                   u"confirmationMoveToTrash"_qs);
    ASSERT_TRUE(waitUntilPopupSettled(confirm));
    click(confirm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->spaceChangeHistory()->isReady(); }));
    EXPECT_EQ(in(page, "spaceChangeCountLine")->property("text").toString(), u"已保留 0 条记录");
    EXPECT_FALSE(in(page, "spaceChangeConditionLine")->isVisible());
    EXPECT_FALSE(in(page, "spaceChangeClearButton")->isEnabled());

    QFile history(SpaceChangeStoragePaths::in().historyFilePath);
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    const QJsonObject document = QJsonDocument::fromJson(history.readAll()).object();
    EXPECT_EQ(document.value(u"formatVersion"_qs).toInt(), 1);
    EXPECT_TRUE(document.value(u"snapshots"_qs).toArray().isEmpty());
}
