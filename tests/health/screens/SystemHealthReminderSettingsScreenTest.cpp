/*
 * Loads the reminder settings section as a live QML scene and works it with clicks and keys, over
 * the real health model and injected notification, activation and settings objects. A click on a
 * switch goes to the gate, whose state opens or closes the alert, and the outcome comes back to
 * the switch through the stored preference. showSection() has to run first in each test; a status
 * set before it is what the section's first check sees, and a status set after it is seen at the
 * next toggle or return to the application. The last test follows the trend block through a
 * cancelled clear, a successful one and one whose write fails. Several steps also save a picture
 * of the scene.
 */
#include "ChineseLocale.h"
#include "HealthScreenTestSupport.h"
#include "InjectedApplicationActivation.h"
#include "InjectedNotificationAuthorizationCenter.h"
#include "InjectedSystemSettingsOpener.h"
#include "MenuPanelHealthHarness.h"
#include "QmlTestHarness.h"
#include "SystemHealthReminderGate.h"
#include "SystemHealthReminderSettingsServices.h"
#include "SystemNotificationDelivery.h"
#include "TestPictures.h"
#include "UserNotificationScheduler.h"
#include "WidgetScreenSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Status = NotificationAuthorizationStatus;

// Counts the call and finishes without suspending, so a flow here is held only by the settle wait.
// The count is a parameter taken by value, which keeps it alive in the coroutine's frame.
QCoro::Task<> sectionPermissionRefresh(std::shared_ptr<int> calls)
{
    ++*calls;
    co_return;
}

// The reminder settings section over the real health model, a delivery over a notification centre
// the test sets up, a recorded permission refresh and a settings opener that records what it opens.
class SystemHealthReminderSettingsScreenTest : public ::testing::Test
{
protected:
    // The lambda copies the shared counter and m_settle provides the wait, so both must be
    // declared above m_services. The starting status is undecided, as nobody has answered the
    // system yet.
    SystemHealthReminderSettingsScreenTest()
        : m_center(std::make_shared<InjectedNotificationAuthorizationCenter>(Status::notDetermined)),
          m_delivery(std::make_shared<UserNotificationScheduler>(m_center)),
          m_opener(std::make_shared<InjectedSystemSettingsOpener>()),
          m_services(
              m_opener, &m_activation, [calls = m_refreshes] { return sectionPermissionRefresh(calls); },
              m_settle.function())
    {
    }

    // The ASSERT macros only return from this function, not from the test that calls it. Callers
    // therefore wrap it in ASSERT_NO_FATAL_FAILURE, or they would go on with a null m_root or
    // m_gate.
    void showSection()
    {
        // The preferences are loaded to the end before the scene exists, so the switches start
        // from stored values. The task is kept in a local so that its completion can be polled.
        QCoro::Task<> loading = m_health.model()->loadPreferences();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isReady(); }, 5000));
        // The aliases on the root pass the section's properties through, so the values in the map
        // below reach it under the same names. The section is 560 wide with a margin of 24 on both
        // sides, which gives the window width of 608.
        m_root = m_qml.create(
            "import QtQuick\nimport Mirelune.Health\n"
            "Rectangle { color: \"#14112a\"; property alias section: section\n"
            "property alias viewModel: section.viewModel; property alias delivery: section.delivery\n"
            "property alias services: section.services\n"
            "SystemHealthReminderSettingsSection { id: section; x: 24; y: 24; width: 560 } }",
            {{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(m_health.model())},
             {QStringLiteral("delivery"), QVariant::fromValue<QObject *>(&m_delivery)},
             {QStringLiteral("services"), QVariant::fromValue(&m_services)}},
            QSize(608, 760));
        ASSERT_NE(m_root, nullptr);
        // The gate belongs to the section, so it is read back from there; the pointer is valid
        // only while the scene lives.
        QObject *section = m_root->property("section").value<QObject *>();
        m_gate = section->property("gate").value<SystemHealthReminderGate *>();
        ASSERT_NE(m_gate, nullptr);
        // Waiting for the first check here keeps it from running into a status the test sets
        // later, and lets the tests count refreshes from 1.
        ASSERT_TRUE(QTest::qWaitFor([&] { return *m_refreshes == 1; }, 5000)) << "shown, it re-checks once";
    }

    QQuickItem *item(const QString &objectName) const { return QmlTestHarness::findItem(m_root, objectName); }
    // The switches share one object name, so the row is found first, for example
    // reminderRow_battery, and the switch inside it.
    QQuickItem *reminderSwitch(const char *kind) const
    {
        return QmlTestHarness::findItem(item(u"reminderRow_" + QString::fromLatin1(kind)),
                                        QStringLiteral("reminderSwitch"));
    }
    QObject *alert() const { return m_root->findChild<QObject *>(QStringLiteral("reminderGateAlert")); }
    // False also when there is no alert object, so it can be polled at any moment.
    bool alertOpen() const { return alert() && alert()->property("opened").toBool(); }
    // An item of the alert's header, message or buttons.
    QQuickItem *alertItem(const QString &objectName) const
    {
        // The alert keeps its title, message and buttons in three separate item trees, so each is
        // searched in turn and the first match is returned.
        for (const char *part : {"header", "contentItem", "footer"}) {
            if (QQuickItem *found =
                    QmlTestHarness::findItem(alert()->property(part).value<QQuickItem *>(), objectName))
                return found;
        }
        return nullptr;
    }
    // A missing item gives an empty text, so a comparison with the expected words fails instead of
    // following a null pointer.
    QString alertText(const char *objectName) const
    {
        QQuickItem *found = alertItem(QString::fromLatin1(objectName));
        return found ? found->property("text").toString() : QString();
    }
    // The index is the position in the gate's button list. Before a request 0 asks for permission
    // and 1 cancels; after a refusal 0 opens the settings, 1 keeps the reminder in the application
    // and 2 cancels.
    QQuickItem *alertButton(int index) const { return alertItem(QStringLiteral("gateButton%1").arg(index)); }
    QQuickItem *confirmationButton(QObject *confirmation, const char *objectName) const
    {
        return QmlTestHarness::findItem(confirmation->property("footer").value<QQuickItem *>(),
                                        QString::fromLatin1(objectName));
    }
    bool isEnabled(SystemHealthReminderKind kind) { return m_health.model()->preferences().isEnabled(kind); }
    // This is a plain click on the switch, so it turns a reminder on only if it was off before.
    void turnOn(const char *kind) { clickHealthItem(m_qml.window(), reminderSwitch(kind)); }
    void savePicture(const char16_t *name) { saveHealthPicture(m_qml, QString::fromUtf16(name)); }

    // Declared first, so the language is in place before the model and the scene are built and
    // until they are gone.
    ChineseLocale m_chinese;
    MenuPanelHealthHarness m_health;
    std::shared_ptr<InjectedNotificationAuthorizationCenter> m_center;
    SystemNotificationDelivery m_delivery;
    std::shared_ptr<InjectedSystemSettingsOpener> m_opener;
    InjectedApplicationActivation m_activation;
    std::shared_ptr<int> m_refreshes = std::make_shared<int>(0);
    ManualHealthLoopSleep m_settle;
    SystemHealthReminderSettingsServices m_services;
    // Declared after the objects the scene is given by address, so it is destroyed before them and
    // the QML side does not outlive what it points to.
    QmlTestHarness m_qml;
    // Both pointers refer to objects of the scene and stay null until showSection() has set them.
    QObject *m_root = nullptr;
    SystemHealthReminderGate *m_gate = nullptr;
};

} // namespace

TEST_F(SystemHealthReminderSettingsScreenTest, BeforeAnyDecisionTheAlertExplainsAndNotNowLeavesTheSwitchOff)
{
    ASSERT_NO_FATAL_FAILURE(showSection());
    // Nothing has been refused yet and no reminder is on, so neither reason for the notice is
    // present.
    EXPECT_FALSE(item(QStringLiteral("deniedNotice"))->isVisible());
    savePicture(u"health-reminder-settings-off.png");

    turnOn("battery");
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertOpen(); }, 5000));
    EXPECT_EQ(alertText("alertTitle"), u"开启提醒并申请通知权限");
    // Three lines are the explanation alone; the other alerts put a state sentence and an empty
    // line in front of it.
    EXPECT_EQ(alertText("alertMessage").split(u'\n').size(), 3);
    // Held at the gate, the switch shows the stored preference: off.
    EXPECT_FALSE(reminderSwitch("battery")->property("checked").toBool());
    savePicture(u"health-reminder-gate-before-request.png");

    // The first alert has two buttons, so index 1 is the last one, the cancel button.
    EXPECT_EQ(alertButton(1)->property("text").toString(), u"暂不开启");
    clickHealthItem(m_qml.window(), alertButton(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alertOpen(); }, 5000));
    EXPECT_EQ(m_gate->gateDialog(), std::nullopt);
    EXPECT_FALSE(reminderSwitch("battery")->property("checked").toBool());
    EXPECT_FALSE(isEnabled(SystemHealthReminderKind::battery));

    // The switch still follows the preference after it was clicked.
    m_health.model()->setReminderEnabled(true, SystemHealthReminderKind::battery);
    // A click can replace the binding of a switch's checked state with a plain value. The
    // preference is therefore changed from outside here, and the switch has to follow it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return reminderSwitch("battery")->property("checked").toBool(); }, 5000));
    WidgetScreenSupport::expectOnlyPlainText(m_root);
}

TEST_F(SystemHealthReminderSettingsScreenTest, EachGateStateHasItsAlert)
{
    const struct
    {
        Status status;
        // Set only for the row that reaches its alert in two steps, through the first alert and a
        // request; the other two get theirs directly from the toggle.
        std::optional<Status> afterRequest;
        const char16_t *title;
        const char16_t *picture;
    } rows[]{
        {Status::denied, std::nullopt, u"通知权限已被拒绝", u"health-reminder-gate-denied.png"},
        {Status::other, std::nullopt, u"无法确认通知授权状态", u"health-reminder-gate-unconfirmed.png"},
        {Status::notDetermined, Status::notDetermined, u"尚未完成通知授权",
         u"health-reminder-gate-undecided.png"},
    };
    ASSERT_NO_FATAL_FAILURE(showSection());
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.status));
        // The section is already shown and is not told about the new status, so each row also
        // relies on the toggle asking the centre again.
        m_center->setStatus(row.status);
        if (row.afterRequest)
            m_center->setStatusAfterRequest(*row.afterRequest);
        turnOn("sustainedCPU");
        ASSERT_TRUE(QTest::qWaitFor([&] { return alertOpen(); }, 5000));
        if (row.afterRequest) {
            const int requests = m_center->requests();
            clickHealthItem(m_qml.window(), alertButton(0));
            // The request is counted as soon as the click returns, and as a difference from the
            // count before it, so earlier rows do not matter.
            ASSERT_EQ(m_center->requests(), requests + 1);
            // The flow now stands in the settle wait. Polling wake() waits until it gets there and
            // then releases it, after which the second alert can open.
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_settle.wake(); }, 5000));
            // An open alert is not enough as a condition, since the first one may not have closed
            // yet; the title tells the two apart.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return alertOpen() && alertText("alertTitle") == QString::fromUtf16(row.title); },
                5000));
        }
        EXPECT_EQ(alertText("alertTitle"), QString::fromUtf16(row.title));
        EXPECT_TRUE(alertText("alertMessage").contains(u"\n\n"));
        savePicture(row.picture);
        // Escape closes the alert like its cancel button.
        QTest::keyClick(m_qml.window(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alertOpen(); }, 5000));
        EXPECT_EQ(m_gate->gateDialog(), std::nullopt);
        // The reminder staying off also matters to the next row, whose click would otherwise turn
        // it off instead of on.
        EXPECT_FALSE(isEnabled(SystemHealthReminderKind::sustainedCPU));
    }
    EXPECT_TRUE(m_opener->openedAddresses().isEmpty());
}

TEST_F(SystemHealthReminderSettingsScreenTest, AReminderKeptInAppShowsTheNoticeWhoseButtonAloneOpensSettings)
{
    // Set before the section is shown, so its first check already finds the refusal and the hidden
    // notice below can only be due to no reminder being on.
    m_center->setStatus(Status::denied);
    ASSERT_NO_FATAL_FAILURE(showSection());
    EXPECT_FALSE(item(QStringLiteral("deniedNotice"))->isVisible()) << "denied, but no reminder is on";

    turnOn("memoryPressure");
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertOpen(); }, 5000));
    EXPECT_EQ(alertButton(1)->property("text").toString(), u"仍要开启（只在本应用内提醒）");
    clickHealthItem(m_qml.window(), alertButton(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reminderSwitch("memoryPressure")->property("checked").toBool(); }, 5000));
    // The notice appears once the reminder is stored, as the refusal was known from the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("deniedNotice"))->isVisible(); }, 5000));
    EXPECT_TRUE(m_opener->openedAddresses().isEmpty());
    savePicture(u"health-reminder-settings-denied-notice.png");

    // No settings program opens the panel: the section says so under the notice; a later press that
    // opens it takes the sentence away.
    m_opener->setOpens(false);
    clickHealthItem(m_qml.window(), item(QStringLiteral("openNotificationSettingsButton")));
    EXPECT_EQ(m_opener->openedAddresses(),
              QStringList{QStringLiteral("x-apple.systempreferences:com.apple.preference.notifications")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("notificationSettingsFailure"))->isVisible(); }));
    EXPECT_EQ(item(QStringLiteral("notificationSettingsFailureText"))->property("text").toString(),
              u"这台电脑上没有可以打开的系统设置程序，未能打开通知设置。请在桌面自带的设置程序中打开“通知”一页；"
              "提醒仍会显示在本应用内。");
    savePicture(u"health-reminder-settings-not-opened.png");
    m_opener->setOpens(true);
    clickHealthItem(m_qml.window(), item(QStringLiteral("openNotificationSettingsButton")));
    // The failure sentence belongs to the last attempt and goes away when a press succeeds; the
    // notice above it stays until the permission changes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("notificationSettingsFailure"))->isVisible(); }));

    // Granted in the system meanwhile: the return to the application hides the notice by itself.
    m_center->setStatus(Status::authorized);
    m_activation.setActive(false);
    m_activation.setActive(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("deniedNotice"))->isVisible(); }, 5000));
    // One refresh when the section was shown and one on the return make two; the toggle and the
    // two presses of the button added none.
    EXPECT_EQ(*m_refreshes, 2);
    // The two presses, the failed one and the successful one; the return to the application opened
    // nothing.
    EXPECT_EQ(m_opener->openedAddresses().size(), 2);
}

TEST_F(SystemHealthReminderSettingsScreenTest, GrantedTurnsOnAtOnceWithoutAnAlert)
{
    // Set before the section is shown, so both its first check and the toggle find the permission
    // granted.
    m_center->setStatus(Status::authorized);
    ASSERT_NO_FATAL_FAILURE(showSection());
    turnOn("diskPressure");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return reminderSwitch("diskPressure")->property("checked").toBool(); }, 5000));
    EXPECT_TRUE(isEnabled(SystemHealthReminderKind::diskPressure));
    EXPECT_FALSE(alertOpen());

    // Turning it off asks nothing.
    const int questions = m_center->statusQuestions();
    clickHealthItem(m_qml.window(), reminderSwitch("diskPressure"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isEnabled(SystemHealthReminderKind::diskPressure); }, 5000));
    EXPECT_EQ(m_center->statusQuestions(), questions);
    EXPECT_FALSE(reminderSwitch("diskPressure")->property("checked").toBool());
}

TEST_F(SystemHealthReminderSettingsScreenTest,
       TheTrendBlockCountsPointsClearsAfterConfirmingAndShowsBothWarnings)
{
    ASSERT_NO_FATAL_FAILURE(showSection());
    // A sample with a processor load of 0.3 and 100 of 500 billion bytes free, that is 20 percent;
    // it only has to leave points in the trends.
    SystemHealthSample sample;
    sample.capturedAt = QDateTime::currentDateTimeUtc();
    sample.cpuLoad = 0.3;
    sample.volumeFreeBytes = 100'000'000'000;
    sample.volumeTotalBytes = 500'000'000'000;
    ASSERT_TRUE(m_health.publish(sample));
    QObject *section = m_root->property("section").value<QObject *>();
    QObject *presenter = section->property("presenter").value<QObject *>();
    // The total is read instead of written down, as the number of points one sample adds is up to
    // the model. It must be above zero, or the clear further down would prove nothing.
    const qint64 total = presenter->property("trendPointTotal").toLongLong();
    ASSERT_GT(total, 0);
    EXPECT_EQ(presenter->property("trendSummary").toString(),
              QStringLiteral("%1 个采样点，不写入任何网络端点").arg(total));
    // Only the beginning is compared, because the hint goes on after the count.
    EXPECT_TRUE(item(QStringLiteral("clearTrendsButton"))
                    ->property("hint")
                    .toString()
                    .startsWith(QStringLiteral("将清空 %1 个采样点").arg(total)));

    // Cancel leaves the trends; the destructive button empties them.
    QObject *confirmation = m_root->findChild<QObject *>(QStringLiteral("trendClearConfirmation"));
    ASSERT_NE(confirmation, nullptr);
    clickHealthItem(m_qml.window(), item(QStringLiteral("clearTrendsButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->property("opened").toBool(); }, 5000));
    savePicture(u"health-trend-clear-confirmation.png");
    clickHealthItem(m_qml.window(), confirmationButton(confirmation, "cancelClearButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !confirmation->property("opened").toBool(); }, 5000));
    EXPECT_EQ(presenter->property("trendPointTotal").toLongLong(), total);

    clickHealthItem(m_qml.window(), item(QStringLiteral("clearTrendsButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->property("opened").toBool(); }, 5000));
    // Taken once the dialog is open and just before the confirming click, so the write expected
    // below is the one from the clear.
    const int writes = m_health.documents().writeCount();
    clickHealthItem(m_qml.window(), confirmationButton(confirmation, "confirmClearButton"));
    // The count falls to zero at once, before the empty document has been written, so the screen
    // does not wait for the disk.
    EXPECT_EQ(presenter->property("trendPointTotal").toLongLong(), 0);
    // The empty document is written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_health.documents().writeCount() == writes + 1; }, 5000));
    EXPECT_TRUE(
        item(QStringLiteral("clearTrendsButton"))->property("hint").toString().startsWith(u"当前没有采样点"));

    // The clear has ended once a new sample is recorded again (a pass during a clear records nothing).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each attempt is 5 seconds later than the one before, so its time is new. The
            // variable is shared with the code below, which goes on from the last time used.
            sample.capturedAt = sample.capturedAt.addSecs(5);
            return m_health.publish(sample) && presenter->property("trendPointTotal").toLongLong() > 0;
        },
        5000));

    // Writes fail from now on: the next sample is not saved and the next clear fails.
    EXPECT_FALSE(item(QStringLiteral("clearFailedCaption"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("persistDegradedCaption"))->isVisible());
    m_health.documents().setFailsWrites(true);
    sample.capturedAt = sample.capturedAt.addSecs(5);
    // Publishing succeeds although the save fails: the failed write shows up as the caption, not
    // as a refused sample.
    ASSERT_TRUE(m_health.publish(sample));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item(QStringLiteral("persistDegradedCaption"))->isVisible(); }, 5000));
    clickHealthItem(m_qml.window(), item(QStringLiteral("clearTrendsButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmation->property("opened").toBool(); }, 5000));
    clickHealthItem(m_qml.window(), confirmationButton(confirmation, "confirmClearButton"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item(QStringLiteral("clearFailedCaption"))->isVisible(); }, 5000));
    // A failed clear does not take away the earlier warning about saving; the two stand side by
    // side.
    EXPECT_TRUE(item(QStringLiteral("persistDegradedCaption"))->isVisible());
    // Clicks the header of the storage block so that the picture is taken after it has been
    // toggled, together with both warnings.
    clickHealthItem(m_qml.window(), item(QStringLiteral("storageDisclosure"))
                                        ->findChild<QQuickItem *>(QStringLiteral("disclosureHeader")));
    savePicture(u"health-reminder-settings-trend-warnings.png");
    WidgetScreenSupport::expectOnlyPlainText(m_root);
}
