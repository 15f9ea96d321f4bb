#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "CleanupViewModel.h"
#include "DesktopSystemSettingsOpener.h"
#include "PermissionStatusViewModel.h"
#include "QmlTestHarness.h"
#include "SettingsPageServices.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The application on a session bus of the test's own with no file manager, no notification service
// and the desktop's settings opener finding no settings program: every button that asks the desktop
// for something must still answer on screen.
class DesktopAnswersEndToEndTest : public InjectedServicesWindowFixture
{
protected:
    MireluneApp::PlatformServices platformServices() override
    {
        MireluneApp::PlatformServices services = InjectedServicesWindowFixture::platformServices();
        services.settingsOpener = std::make_shared<DesktopSystemSettingsOpener>(
            [](const QString &) { return QString(); },
            [](const QString &, const QStringList &) { return false; });
        return services;
    }

    QQuickItem *page() const { return item("settingsView"); }
    void showSettings()
    {
        m_app->navigation()->request(AppSection::settings);
        ASSERT_TRUE(waitForItem("settingsView"));
        auto *services = page()->property("services").value<SettingsPageServices *>();
        ASSERT_NE(services, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return services->permissionViewModel()->lastQueriedAt().has_value(); },
                                    20000));
    }
    // Scrolls the settings page to the item and clicks it.
    void clickOnPage(const char *name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(QmlTestHarness::scrollIntoView(item("settingsScroll"), target)) << name;
        QTest::qWait(50);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    QString shownSentence(const char *note) const
    {
        QQuickItem *shown = item(note);
        if (!shown || !shown->isVisible())
            return {};
        return item(QString(QString::fromLatin1(note) + u"Text"))->property("text").toString();
    }
};

} // namespace

// The privacy row, the Full Disk Access row and the notifications row each say under themselves
// what is missing here and what to do instead; both permissions read "无法确认".
TEST_F(DesktopAnswersEndToEndTest, SettingsButtonsSayWhatTheDesktopLacks)
{
    ASSERT_TRUE(m_bus.isRunning());
    ASSERT_NO_FATAL_FAILURE(showSettings());
    EXPECT_EQ(text("permissionStatus_fullDiskAccess"), u"无法确认");
    EXPECT_EQ(text("permissionStatus_notifications"), u"无法确认") << "no notification service answers";

    const struct
    {
        const char *button;
        const char *note;
        QString sentence;
    } rows[]{
        {"openPrivacySettingsButton", "privacySettingsFailure",
         u"这台电脑上没有可以打开的系统设置程序，未能打开隐私设置。请在桌面自带的设置程序中查看隐私相关选项。"_qs},
        {"permissionRequest_fullDiskAccess", "permissionFailure_fullDiskAccess",
         u"这台电脑没有“完全磁盘访问”这项设置，所以这里不打开任何程序；受保护目录能否读取，"
         "取决于这些文件夹自身的访问权限。"_qs},
        {"permissionRequest_notifications", "permissionFailure_notifications",
         u"这台电脑上没有可以打开的系统设置程序，未能打开通知设置。请在桌面自带的设置程序中打开“通知”一页；"
         "提醒仍会显示在本应用内。"_qs},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.button);
        EXPECT_TRUE(shownSentence(row.note).isEmpty());
        clickOnPage(row.button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownSentence(row.note) == row.sentence; }))
            << shownSentence(row.note).toStdString();
    }
    EXPECT_EQ(text("permissionStatus_fullDiskAccess"), u"无法确认");
    // The notes grow the page as they open: the scroll waits for its full height.
    ASSERT_TRUE(waitUntilSettled());
    ASSERT_TRUE(QmlTestHarness::scrollIntoView(item("settingsScroll"), item("permissionFailure_notifications")));
    savePicture(u"desktop-answers-settings.png"_qs);
}

// Turning a reminder on with no notification service on the bus opens the gate that says so, and
// that the reminder still shows inside the application.
TEST_F(DesktopAnswersEndToEndTest, TurningAReminderOnWithoutANotificationServiceSaysSo)
{
    ASSERT_TRUE(m_bus.isRunning());
    ASSERT_NO_FATAL_FAILURE(showSettings());
    QQuickItem *toggle = QmlTestHarness::findItem(item("reminderRow_diskPressure"), u"reminderSwitch"_qs);
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(QmlTestHarness::scrollIntoView(item("settingsScroll"), toggle));
    QTest::qWait(50);
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    auto *alert = page()->findChild<QObject *>(u"reminderGateAlert"_qs);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alert->property("opened").toBool(); }, 10000));
    QQuickItem *message =
        QmlTestHarness::findItem(alert->property("contentItem").value<QQuickItem *>(), u"alertMessage"_qs);
    ASSERT_NE(message, nullptr);
    const QString said = message->property("text").toString();
    EXPECT_TRUE(said.startsWith(u"这台电脑上没有应答的通知服务，无法弹出系统通知；开启的提醒仍会显示在本应用内"))
        << said.toStdString();
    EXPECT_FALSE(said.contains(u"尚未决定"));
    savePicture(u"desktop-answers-reminder-without-service.png"_qs);
}

// "在 Finder 中显示" in the review of a cleanup result, with no file manager on the bus and nothing
// that opens folders: the alert names the file's folder.
TEST_F(DesktopAnswersEndToEndTest, ARevealNothingShowedNamesTheFolder)
{
    ASSERT_TRUE(m_bus.isRunning());
    scanToResults();
    QQuickItem *review = QmlTestHarness::findItem(item("resultRow0"), u"resultReview"_qs);
    ASSERT_NE(review, nullptr);
    reveal(review);
    click(review);
    ASSERT_TRUE(waitForItem("candidateList"));
    const QString shown = m_caches->path(u"com.example.viewer/thumbnails.db"_qs);
    QQuickItem *box = checkBoxOfCandidate(shown);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitUntilPopupSettled(box));
    // A press on the row's path highlights the row.
    QQuickItem *path = nullptr;
    for (QQuickItem *row = box; row && !path; row = row->parentItem()) {
        QQuickItem *found = QmlTestHarness::findItem(row, u"candidatePath"_qs);
        if (found && found->property("text").toString() == shown)
            path = found;
    }
    ASSERT_NE(path, nullptr);
    click(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("revealButton") && item("revealButton")->isEnabled(); }));
    click(item("revealButton"));
    QObject *alert = window()->findChild<QObject *>(u"fileActionAlert"_qs);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alert->property("opened").toBool(); }, 10000));
    EXPECT_EQ(alert->property("message").toString(),
              u"没有文件管理器响应，未能显示这个文件。它所在的文件夹是 %1，可以在任意文件管理器或终端中打开。"_qs.arg(
                  QFileInfo(shown).path()));
    savePicture(u"desktop-answers-reveal.png"_qs);
}
