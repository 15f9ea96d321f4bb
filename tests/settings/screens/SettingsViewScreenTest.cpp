#include "../../health/screens/MenuPanelHealthHarness.h"
#include "ChineseLocale.h"
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "InMemoryOnboardingCompletionStore.h"
#include "InjectedApplicationActivation.h"
#include "InjectedNotificationAuthorizationCenter.h"
#include "InjectedPermissionProbe.h"
#include "InjectedSystemSettingsOpener.h"
#include "OnboardingViewModel.h"
#include "SettingsPagePresenter.h"
#include "SettingsPageServices.h"
#include "SettingsScreenHarness.h"
#include "SpaceChangeRecordsFixture.h"
#include "SystemHealthReminderSettingsServices.h"
#include "SystemNotificationDelivery.h"
#include "UserNotificationScheduler.h"
#include "WidgetScreenSupport.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Condition = SpaceChangeStoreCondition;

const QByteArray settingsScreen = "import QtQuick\nimport Mirelune.Settings\nSettingsView {}\n";

QCoro::Task<> pagePermissionRefresh(QPointer<PermissionStatusViewModel> permissions)
{
    if (!permissions)
        co_return;
    QCoro::Task<> refreshing = permissions->refresh();
    co_await refreshing;
}

// The settings page over the app-wide models it expects, each real and held in memory: settings,
// the ignore list, the health model, the notification delivery, the guide's model and a space-change
// history in a folder of its own; its services hold a permission model over a probe the test sets,
// an opener that records and the application's activation.
class SettingsViewScreenTest : public ::testing::Test
{
protected:
    SettingsViewScreenTest()
    {
        auto *permissions = new PermissionStatusViewModel(m_probe);
        QPointer<PermissionStatusViewModel> held(permissions);
        auto *reminders = new SystemHealthReminderSettingsServices(
            m_opener, &m_activation, [held] { return pagePermissionRefresh(held); },
            m_health.sleep().function());
        m_services = std::make_unique<SettingsPageServices>(permissions, reminders, m_opener, &m_activation);
        m_history = m_records.makeStore(Condition::ready, 0);
    }

    ~SettingsViewScreenTest() override
    {
        // The page goes before the models it shows.
        m_screen.reset();
    }

    void show(bool embedded, QSize size)
    {
        m_screen.reset();
        m_screen = std::make_unique<SettingsScreenHarness>(
            settingsScreen,
            QVariantMap{{u"embedded"_qs, embedded},
                        {u"settings"_qs, QVariant::fromValue<QObject *>(m_health.settings())},
                        {u"ignoreList"_qs, QVariant::fromValue<QObject *>(&m_ignoreList)},
                        {u"healthViewModel"_qs, QVariant::fromValue<QObject *>(m_health.model())},
                        {u"notificationDelivery"_qs, QVariant::fromValue<QObject *>(&m_delivery)},
                        {u"onboarding"_qs, QVariant::fromValue<QObject *>(&m_onboarding)},
                        {u"spaceChangeHistory"_qs, QVariant::fromValue<QObject *>(m_history.get())},
                        {u"services"_qs, QVariant::fromValue<QObject *>(m_services.get())}},
            size);
        ASSERT_NE(m_screen->screen(), nullptr);
        // The main window draws the background behind an embedded page.
        qobject_cast<QQuickItem *>(m_screen->screen())->window()->setColor(QColor(0x07, 0x09, 0x16));
    }

    PermissionStatusViewModel *permissions() const { return m_services->permissionViewModel(); }
    QQuickItem *item(const char *name) const { return m_screen->item(QString::fromLatin1(name)); }
    QQuickItem *card(const char *name) const { return item((std::string("settingsCard_") + name).c_str()); }
    QQuickItem *switchOf(const char *row) const { return item((std::string(row) + "Switch").c_str()); }
    bool isChecked(const char *row) const { return switchOf(row)->property("checked").toBool(); }
    // Scrolls the page so that the item is in view, then clicks it.
    void click(const char *name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(QmlTestHarness::scrollIntoView(item("settingsScroll"), target)) << name;
        QTest::qWait(50);
        m_screen->click(QString::fromLatin1(name));
    }
    QObject *confirmation() const
    {
        QObject *section = m_screen->screen()->property("spaceChangeSection").value<QObject *>();
        return section->findChild<QObject *>(u"spaceChangeClearConfirmation"_qs);
    }
    bool confirmationOpen() const { return confirmation()->property("opened").toBool(); }
    // Closed and gone, its exit transition over.
    bool confirmationGone() const { return !confirmation()->property("visible").toBool(); }

    ChineseLocale m_chinese;
    MenuPanelHealthHarness m_health;
    IgnoreListStore m_ignoreList{std::make_shared<InMemoryIgnoreRuleRepository>(), {}, false};
    std::shared_ptr<InjectedNotificationAuthorizationCenter> m_center =
        std::make_shared<InjectedNotificationAuthorizationCenter>(
            NotificationAuthorizationStatus::authorized);
    SystemNotificationDelivery m_delivery{std::make_shared<UserNotificationScheduler>(m_center)};
    OnboardingViewModel m_onboarding{std::make_shared<InMemoryOnboardingCompletionStore>(true)};
    std::shared_ptr<InjectedPermissionProbe> m_probe = std::make_shared<InjectedPermissionProbe>(
        PermissionStatusSnapshot{PermissionStatus::denied, PermissionStatus::granted});
    std::shared_ptr<InjectedSystemSettingsOpener> m_opener =
        std::make_shared<InjectedSystemSettingsOpener>(false);
    InjectedApplicationActivation m_activation;
    std::unique_ptr<SettingsPageServices> m_services;
    SpaceChangeRecordsFixture m_records;
    std::unique_ptr<SpaceChangeHistoryStore> m_history;
    std::unique_ptr<SettingsScreenHarness> m_screen;
};

} // namespace

// In the main window the cards stand two side by side, each at least 360 points wide within a column
// of at most 1080; showing the page re-checks its own permissions, and so does every return to the
// application. The ignore-list section is given the app-wide list; the privacy page is on the page.
TEST_F(SettingsViewScreenTest, EmbeddedShowsTwoCardsARowAndRechecksOnShowAndReturn)
{
    QSignalSpy queries(permissions(), &PermissionStatusViewModel::lastQueriedAtChanged);
    ASSERT_NO_FATAL_FAILURE(show(true, QSize(1180, 900)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return queries.count() >= 1; }));
    EXPECT_EQ(item("permissionStatus_fullDiskAccess")->property("text").toString(), u"未授权");
    EXPECT_EQ(item("permissionStatus_notifications")->property("text").toString(), u"已授权");

    const QRectF first = card("monitoring")->mapRectToScene(card("monitoring")->boundingRect());
    const QRectF second = card("performance")->mapRectToScene(card("performance")->boundingRect());
    const QRectF third = card("locations")->mapRectToScene(card("locations")->boundingRect());
    EXPECT_EQ(first.top(), second.top());
    EXPECT_LT(first.right(), second.left());
    EXPECT_GT(third.top(), first.bottom());
    EXPECT_EQ(third.left(), first.left());
    for (const char *name : {"monitoring", "performance", "locations", "privacy", "spaceChanges"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(card(name)->width(), 360);
        EXPECT_GE(card(name)->height(), 160);
    }
    EXPECT_LE(second.right() - first.left(), 1080);
    QObject *page = m_screen->screen();
    EXPECT_EQ(
        page->property("ignoreListSection").value<QObject *>()->property("ignoreList").value<QObject *>(),
        &m_ignoreList);
    EXPECT_NE(page->property("privacySheet").value<QObject *>(), nullptr);
    WidgetScreenSupport::expectOnlyPlainText(page);
    m_screen->savePicture(u"settings-page-embedded.png"_qs);

    // The reminder section re-checks through the same model when it is shown and on every return too.
    QTest::qWait(0);
    const int afterShowing = queries.count();
    m_activation.setActive(false);
    m_activation.setActive(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return queries.count() >= afterShowing + 1; }));
}

// In the settings window the cards stand one a row, at least 420 points wide within 760.
TEST_F(SettingsViewScreenTest, InTheWindowShowsOneCardARow)
{
    ASSERT_NO_FATAL_FAILURE(show(false, QSize(760, 680)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return permissions()->lastQueriedAt().has_value(); }));
    const char *names[]{"monitoring", "performance", "locations", "privacy", "spaceChanges"};
    qreal lastTop = -1;
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const QRectF rect = card(name)->mapRectToScene(card(name)->boundingRect());
        EXPECT_GT(rect.top(), lastTop);
        EXPECT_GE(rect.width(), 420);
        EXPECT_LE(rect.width(), 760);
        lastTop = rect.top();
    }
    m_screen->savePicture(u"settings-page-window.png"_qs);
}

// The folder switches keep one folder on: a refused switch springs back on and nothing is stored;
// the refresh interval is kept but not offered while automatic refresh is off; "恢复默认设置" puts
// the ordinary values back; the guide comes back at its first screen with its completion kept; the
// privacy card opens the privacy pane or else the settings application.
TEST_F(SettingsViewScreenTest, SwitchesFollowTheRulesAndTheButtonsActOnTheirModels)
{
    ASSERT_NO_FATAL_FAILURE(show(true, QSize(1180, 900)));
    AppSettings *settings = m_health.settings();

    click("includeUserApplicationsSwitch");
    EXPECT_FALSE(settings->includeUserApplications());
    EXPECT_FALSE(isChecked("includeUserApplications"));
    click("includeSystemApplicationsSwitch");
    EXPECT_TRUE(settings->includeSystemApplications());
    EXPECT_TRUE(isChecked("includeSystemApplications"));
    // The switch still follows the setting after it sprang back.
    settings->setIncludeUserApplications(true);
    settings->setIncludeSystemApplications(false);
    EXPECT_FALSE(isChecked("includeSystemApplications"));

    settings->setDashboardRefreshPreference(DashboardRefreshPreference::sixtySeconds);
    click("autoRefreshDashboardSwitch");
    EXPECT_FALSE(settings->autoRefreshDashboard());
    EXPECT_FALSE(item("dashboardRefreshPicker")->isEnabled());
    EXPECT_EQ(item("dashboardRefreshPicker")->property("displayText").toString(), u"1 分钟");
    click("autoRefreshDashboardSwitch");
    EXPECT_TRUE(item("dashboardRefreshPicker")->isEnabled());
    EXPECT_EQ(settings->dashboardRefreshPreference(), DashboardRefreshPreference::sixtySeconds);

    click("measurementConcurrency_2");
    EXPECT_EQ(settings->measurementConcurrency(), 2);
    click("restoreDefaultsButton");
    EXPECT_EQ(settings->measurementConcurrency(), 4);
    EXPECT_EQ(settings->dashboardRefreshPreference(), DashboardRefreshPreference::automatic);
    EXPECT_TRUE(settings->includeSystemApplications());

    m_onboarding.setStep(OnboardingStep::permissionsOnDemand);
    click("reopenOnboardingButton");
    EXPECT_TRUE(m_onboarding.isPresented());
    EXPECT_EQ(m_onboarding.step(), OnboardingStep::readOnlyAndSelection);
    EXPECT_TRUE(m_onboarding.hasCompleted());

    click("openPrivacySettingsButton");
    EXPECT_EQ(m_opener->openedAddresses(),
              (QStringList{u"x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension"_qs,
                           u"/System/Applications/System Settings.app"_qs}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("privacySettingsFailure")->isVisible(); }));
    EXPECT_EQ(item("privacySettingsFailureText")->property("text").toString(),
              u"这台电脑上没有可以打开的系统设置程序，未能打开隐私设置。请在桌面自带的设置程序中查看隐私相关选项。"_qs);
    // Full Disk Access opens nothing here; the row says so under itself.
    EXPECT_FALSE(item("permissionFailure_fullDiskAccess")->isVisible());
    click("permissionRequest_fullDiskAccess");
    EXPECT_EQ(m_opener->openedAddresses().size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("permissionFailure_fullDiskAccess")->isVisible(); }));
    EXPECT_FALSE(item("permissionFailure_notifications")->isVisible());

    click("showPrivacyButton");
    EXPECT_TRUE(m_screen->screen()->property("showsPrivacy").toBool());
}

// The records card in each condition of the store: the count line, the condition line in the
// warning colour, and the clear button off only with no record in a sound store.
TEST_F(SettingsViewScreenTest, RecordsCardShowsEachCondition)
{
    const struct
    {
        const char *name;
        Condition condition;
        int records;
        const char16_t *countLine;
        bool clearEnabled;
    } cases[]{
        {"ready-empty", Condition::ready, 0, u"已保留 0 条记录", false},
        {"ready-twelve", Condition::ready, 12, u"已保留 12 条记录", true},
        {"corrupt", Condition::corrupt, 0, u"已保留 0 条记录", true},
        {"migration-failed", Condition::migrationFailed, 0, u"已保留 0 条记录", true},
        {"salt-missing", Condition::saltMissing, 2, u"已保留 0 条记录", true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        m_screen.reset();
        m_history = m_records.makeStore(row.condition, row.records);
        ASSERT_EQ(m_history->condition(), row.condition);
        ASSERT_NO_FATAL_FAILURE(show(false, QSize(760, 680)));
        EXPECT_EQ(item("spaceChangeCountLine")->property("text").toString(),
                  QString::fromUtf16(row.countLine));
        EXPECT_EQ(item("spaceChangeConditionLine")->isVisible(), row.condition != Condition::ready);
        EXPECT_EQ(item("spaceChangeConditionLine")->property("text").toString(),
                  SpaceChangeRecordsPresenter::conditionText(row.condition));
        EXPECT_EQ(item("spaceChangeClearButton")->isEnabled(), row.clearEnabled);
        EXPECT_FALSE(item("spaceChangeClearFailure")->isVisible());
        QQuickItem *section = m_screen->screen()->property("spaceChangeSection").value<QQuickItem *>();
        QQuickItem *scroll = item("settingsScroll");
        scroll->setProperty(
            "contentY",
            section->mapToItem(scroll->property("contentItem").value<QQuickItem *>(), QPointF()).y() - 120);
        m_screen->savePicture(u"settings-space-change-records-" + QString::fromLatin1(row.name) + u".png");
    }
}

// A failed clear shows the danger line and keeps the records; the next press hides it before the
// confirmation opens, whose cancel button holds the focus, and Escape cancels; confirming with
// writes working clears to no record.
TEST_F(SettingsViewScreenTest, RecordsCardClearFlow)
{
    m_history = m_records.makeStore(Condition::corrupt, 0);
    ASSERT_NO_FATAL_FAILURE(show(true, QSize(1180, 900)));
    m_records.blockHistoryWrites();

    click("spaceChangeClearButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmationOpen(); }));
    EXPECT_EQ(confirmation()->property("title").toString(), u"清除全部 0 条空间变化记录？");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *cancel = QmlTestHarness::findItem(
            confirmation()->property("contentItem").value<QQuickItem *>(), u"confirmationCancel"_qs);
        return cancel && cancel->hasActiveFocus();
    }));
    QQuickItem *destructive = QmlTestHarness::findItem(
        confirmation()->property("contentItem").value<QQuickItem *>(), u"confirmationMoveToTrash"_qs);
    EXPECT_EQ(destructive->property("text").toString(), u"确认清除");
    m_screen->savePicture(u"settings-space-change-confirmation.png"_qs);
    QTest::mouseClick(
        destructive->window(), Qt::LeftButton, {},
        destructive->mapToScene(QPointF(destructive->width() / 2, destructive->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("spaceChangeClearFailure")->isVisible(); }));
    EXPECT_EQ(m_history->condition(), Condition::corrupt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmationGone(); }));
    m_screen->savePicture(u"settings-space-change-clear-failed.png"_qs);

    click("spaceChangeClearButton");
    EXPECT_FALSE(item("spaceChangeClearFailure")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmationOpen(); }));
    QTest::keyClick(destructive->window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmationGone(); }));
    EXPECT_FALSE(item("spaceChangeClearFailure")->isVisible());
    EXPECT_EQ(m_history->condition(), Condition::corrupt);

    m_records.unblockHistoryWrites();
    click("spaceChangeClearButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmationOpen(); }));
    QTest::mouseClick(
        destructive->window(), Qt::LeftButton, {},
        destructive->mapToScene(QPointF(destructive->width() / 2, destructive->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_history->condition() == Condition::ready; }));
    EXPECT_EQ(item("spaceChangeCountLine")->property("text").toString(), u"已保留 0 条记录");
    EXPECT_FALSE(item("spaceChangeConditionLine")->isVisible());
    EXPECT_FALSE(item("spaceChangeClearButton")->isEnabled());
    EXPECT_FALSE(item("spaceChangeClearFailure")->isVisible());
}

namespace {

// Answers nothing in particular, and notes for each query where the health model stood.
class HealthNotingProbe final : public PermissionStatusProbing
{
public:
    explicit HealthNotingProbe(SystemHealthDashboardViewModel *health) : m_health(health) {}

    QCoro::Task<PermissionStatusSnapshot> snapshot() override
    {
        storageLocations.append(m_health->storageLocation());
        co_return PermissionStatusSnapshot{};
    }

    QStringList storageLocations;

private:
    SystemHealthDashboardViewModel *m_health;
};

} // namespace

// Each showing loads the reminder choices and the trend location first and only then re-checks the
// permissions; a page hidden before that re-checks nothing, and a hidden page ignores returns to the
// application.
TEST(SettingsPageAppearance, LoadsTheHealthPreferencesBeforeTheRecheckAndStopsWhenHidden)
{
    MenuPanelHealthHarness health;
    auto probe = std::make_shared<HealthNotingProbe>(health.model());
    InjectedApplicationActivation activation;
    SettingsPageServices services(new PermissionStatusViewModel(probe), nullptr, nullptr, &activation);
    SettingsPagePresenter presenter;
    presenter.setHealthViewModel(health.model());
    presenter.setServices(&services);
    ASSERT_EQ(health.model()->storageLocation(), u"—");

    presenter.setShown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->storageLocations.size() == 1; }));
    EXPECT_EQ(probe->storageLocations.first(), u"memory://system-health/trends.json");

    activation.setActive(false);
    activation.setActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe->storageLocations.size() == 2; }));

    presenter.setShown(false);
    activation.setActive(false);
    activation.setActive(true);
    presenter.setShown(true);
    presenter.setShown(false);
    // A fresh load and re-check, awaited to the end, lets anything left over show itself.
    QCoro::Task<> fence = health.model()->loadPreferences();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fence.isReady(); }));
    QCoro::Task<> second = health.model()->loadPreferences();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isReady(); }));
    EXPECT_EQ(probe->storageLocations.size(), 2);
}
