#include "SettingsPagePresenter.h"
#include "AppSettings.h"
#include "ChineseLocale.h"
#include "FileContents.h"
#include "FileIgnoreRuleRepository.h"
#include "FileKeyValueStore.h"
#include "InjectedSystemSettingsOpener.h"
#include "RecordingAccessibilityAnnouncer.h"
#include "SettingsPageServices.h"
#include "SpaceChangeStoragePaths.h"
#include "TemporaryHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The settings over the real defaults file of a temporary home, and a presenter over them.
class SettingsPagePresenterTest : public ::testing::Test
{
protected:
    // The presenter gets a raw pointer while the fixture keeps ownership, so a test that replaces
    // m_settings must call setSettings again.
    void SetUp() override { m_presenter.setSettings(m_settings.get()); }

    // Reads the file anew on each call, so it shows what has reached the disk and not what the
    // settings hold in memory. Bytes that do not parse as a JSON object give an empty object,
    // whose values are undefined and equal to no expected boolean.
    QJsonObject storedDefaults() const
    {
        return QJsonDocument::fromJson(readFileBytes(FileKeyValueStore::defaultFilePath())).object();
    }

    // Members are built in this order and destroyed in reverse: the home has to be in place before
    // the store opens its default path, and the presenter goes before the settings it points to.
    TemporaryHome m_home;
    std::unique_ptr<AppSettings> m_settings =
        std::make_unique<AppSettings>(std::make_shared<FileKeyValueStore>());
    SettingsPagePresenter m_presenter;
};

} // namespace

// Either folder switch may go off only while the other folder is on; switching on always goes
// through. A refused switch stores nothing: the defaults file keeps its bytes.
TEST_F(SettingsPagePresenterTest, KeepsOneApplicationFolderOnAndARefusalWritesNothing)
{
    // system and user are the starting state, systemSwitch picks which switch is pressed, and
    // value is what it is set to. The two refused rows are those that would leave both folders
    // off.
    const struct
    {
        const char *name;
        bool system;
        bool user;
        bool systemSwitch;
        bool value;
        bool accepted;
    } cases[]{
        {"system off while user on", true, true, true, false, true},
        {"user off while system on", true, true, false, false, true},
        {"system off while user off", true, false, true, false, false},
        {"user off while system off", false, true, false, false, false},
        {"system on while user off", false, true, true, true, true},
        {"user on while system off", true, false, false, true, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // The system folder is switched on first so that the settings never pass through both
        // folders off. Going from (off, on) to (on, off), for example, passes through (on, on).
        m_settings->setIncludeSystemApplications(true);
        m_settings->setIncludeUserApplications(row.user);
        m_settings->setIncludeSystemApplications(row.system);
        // The bytes and the spies are taken after the starting state is written, so only the
        // presenter's own call can show up in them.
        const QByteArray before = readFileBytes(FileKeyValueStore::defaultFilePath());
        QSignalSpy systemChanges(m_settings.get(), &AppSettings::includeSystemApplicationsChanged);
        QSignalSpy userChanges(m_settings.get(), &AppSettings::includeUserApplicationsChanged);

        const bool accepted = row.systemSwitch ? m_presenter.setIncludeSystemApplications(row.value)
                                               : m_presenter.setIncludeUserApplications(row.value);

        EXPECT_EQ(accepted, row.accepted);
        // Only the pressed switch can change, and only when accepted. "system off while user on"
        // expects system false and user true; "system off while user off" is refused and expects
        // system still true and user false.
        const bool expectedSystem = row.systemSwitch && row.accepted ? row.value : row.system;
        const bool expectedUser = !row.systemSwitch && row.accepted ? row.value : row.user;
        EXPECT_EQ(m_settings->includeSystemApplications(), expectedSystem);
        EXPECT_EQ(m_settings->includeUserApplications(), expectedUser);
        EXPECT_TRUE(m_settings->includeSystemApplications() || m_settings->includeUserApplications());
        EXPECT_EQ(storedDefaults().value(AppSettings::includeSystemApplicationsKey),
                  QJsonValue(expectedSystem));
        EXPECT_EQ(storedDefaults().value(AppSettings::includeUserApplicationsKey), QJsonValue(expectedUser));
        if (!row.accepted) {
            EXPECT_EQ(readFileBytes(FileKeyValueStore::defaultFilePath()), before);
            EXPECT_EQ(systemChanges.count() + userChanges.count(), 0);
        }
    }
}

// A refused switch says why under itself and is spoken each time it is refused; the sentence names
// the other folder and stays until that folder is on again, whichever way it comes back on.
TEST_F(SettingsPagePresenterTest, ARefusedFolderSwitchSaysWhyUntilTheOtherFolderIsOnAgain)
{
    // The names are crossed on purpose: the sentence for keeping the system folder tells the
    // reader to switch on the user folder, and the other way round.
    const QString keepSystem =
        u"至少保留一个应用目录：先打开“用户应用程序 ~/Applications”，才能关闭这一项。"_qs;
    const QString keepUser = u"至少保留一个应用目录：先打开“应用程序 /Applications”，才能关闭这一项。"_qs;
    const struct
    {
        const char *name;
        bool systemSwitch;
        QString sentence;
        // How the other folder comes back on.
        bool throughPage;
    } cases[]{
        {"system folder refused, user folder switched on in the page", true, keepSystem, true},
        {"user folder refused, defaults restored", false, keepUser, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        auto announcer = std::make_shared<RecordingAccessibilityAnnouncer>();
        // Only the announcer matters to this test, so the other services are left null.
        SettingsPageServices services(nullptr, nullptr, nullptr, nullptr, announcer);
        m_presenter.setServices(&services);
        // Brings both folders back on, so that switching the other one off next is accepted and
        // leaves the tested folder as the last one on.
        m_settings->restoreDefaults();
        ASSERT_TRUE(row.systemSwitch ? m_presenter.setIncludeUserApplications(false)
                                     : m_presenter.setIncludeSystemApplications(false));
        // The three lambdas hide which side a row tests: refuse presses the switch that must stay
        // on, shown reads the sentence under it, and other reads the one under the opposite
        // switch, which has to stay empty.
        const auto refuse = [&] {
            return row.systemSwitch ? m_presenter.setIncludeSystemApplications(false)
                                    : m_presenter.setIncludeUserApplications(false);
        };
        const auto shown = [&] {
            return row.systemSwitch ? m_presenter.systemFolderRefusal() : m_presenter.userFolderRefusal();
        };
        const auto other = [&] {
            return row.systemSwitch ? m_presenter.userFolderRefusal() : m_presenter.systemFolderRefusal();
        };
        EXPECT_TRUE(shown().isEmpty()) << "nothing is said before a refusal";
        // Created after the setup, so it counts only the sentence appearing and going.
        QSignalSpy changes(&m_presenter, &SettingsPagePresenter::folderRefusalChanged);

        EXPECT_FALSE(refuse());
        EXPECT_EQ(shown(), row.sentence);
        EXPECT_TRUE(other().isEmpty());
        EXPECT_FALSE(refuse());
        EXPECT_EQ(announcer->sentences(), (QStringList{row.sentence, row.sentence}));
        // The second refusal is spoken again but leaves the same sentence in place, so there are
        // two announcements and a single change signal.
        EXPECT_EQ(changes.count(), 1);

        if (row.throughPage)
            ASSERT_TRUE(row.systemSwitch ? m_presenter.setIncludeUserApplications(true)
                                         : m_presenter.setIncludeSystemApplications(true));
        else
            m_presenter.restoreDefaults();
        EXPECT_TRUE(shown().isEmpty());
        // One signal for the sentence appearing and one for it going, whether the folder came back
        // through its switch or through the defaults.
        EXPECT_EQ(changes.count(), 2);
        EXPECT_EQ(announcer->sentences().size(), 2) << "nothing is spoken when the sentence goes";
        // The services live only for this round while the presenter belongs to the fixture, so it
        // has to let go of them before they are destroyed.
        m_presenter.setServices(nullptr);
    }
}

// "恢复默认设置" from concurrency 2, five minutes, recording off and the user folder off (with
// automatic refresh and the association analysis off as well) writes the seven ordinary values at
// once; the ignore rules, the space-change records and every other stored choice stay as they were.
TEST_F(SettingsPagePresenterTest, RestoreDefaultsWritesTheSevenValuesAndTouchesNothingElse)
{
    const QString ignoreRules = FileIgnoreRuleRepository::defaultFilePath();
    const QString history = SpaceChangeStoragePaths::in().historyFilePath;
    const QString salt = SpaceChangeStoragePaths::in().saltFilePath;
    // These files are filled with known bytes outside the settings store, so that restoring can be
    // shown to leave them alone.
    ASSERT_TRUE(writeFileBytes(ignoreRules, R"({"rules":[],"schemaVersion":1})"));
    ASSERT_TRUE(writeFileBytes(history, R"({"formatVersion":1,"snapshots":[]})"));
    ASSERT_TRUE(writeFileBytes(salt, QByteArray(64, '7')));
    // Six of the seven values are moved off their defaults. The system folder stays on, since one
    // application folder has to.
    m_settings->setMeasurementConcurrency(2);
    m_settings->setDashboardRefreshPreference(DashboardRefreshPreference::fiveMinutes);
    m_settings->setSpaceChangeRecordingEnabled(false);
    m_settings->setIncludeUserApplications(false);
    m_settings->setAutoRefreshDashboard(false);
    m_settings->setAnalyzeAssociatedComponents(false);
    // A key outside the seven is written straight to the defaults file through a separate store.
    // The settings are then rebuilt over a new store, opened when that key is already in the file.
    FileKeyValueStore(FileKeyValueStore::defaultFilePath())
        .set(u"settings.systemHealthReminders"_qs, QStringList{u"battery"_qs});
    m_settings = std::make_unique<AppSettings>(std::make_shared<FileKeyValueStore>());
    // The assignment above destroyed the settings given in SetUp, so the presenter needs the new
    // pointer before it is used again.
    m_presenter.setSettings(m_settings.get());
    // Concurrency 2 is not the default, which is 4, so the new settings object can only have read
    // it from the file.
    ASSERT_EQ(m_settings->measurementConcurrency(), 2);
    const QJsonObject before = storedDefaults();

    m_presenter.restoreDefaults();

    EXPECT_TRUE(m_settings->autoRefreshDashboard());
    EXPECT_EQ(m_settings->dashboardRefreshPreference(), DashboardRefreshPreference::automatic);
    EXPECT_TRUE(m_settings->includeSystemApplications());
    EXPECT_TRUE(m_settings->includeUserApplications());
    EXPECT_TRUE(m_settings->analyzeAssociatedComponents());
    EXPECT_EQ(m_settings->measurementConcurrency(), 4);
    EXPECT_TRUE(m_settings->spaceChangeRecordingEnabled());

    // Starts from the file as it was and replaces just the seven values. Comparing whole objects
    // then catches a lost key, a changed one and an added one alike. The system folder's key is
    // required too, although this test never set it.
    QJsonObject expected = before;
    expected.insert(AppSettings::autoRefreshDashboardKey, true);
    expected.insert(AppSettings::dashboardRefreshPreferenceKey, u"automatic"_qs);
    expected.insert(AppSettings::includeSystemApplicationsKey, true);
    expected.insert(AppSettings::includeUserApplicationsKey, true);
    expected.insert(AppSettings::analyzeAssociatedComponentsKey, true);
    expected.insert(AppSettings::measurementConcurrencyKey, 4);
    expected.insert(AppSettings::spaceChangeRecordingEnabledKey, true);
    EXPECT_EQ(storedDefaults(), expected);
    EXPECT_EQ(storedDefaults().value(u"settings.systemHealthReminders"_qs).toArray().size(), 1);

    EXPECT_EQ(readFileBytes(ignoreRules), R"({"rules":[],"schemaVersion":1})");
    EXPECT_EQ(readFileBytes(history), R"({"formatVersion":1,"snapshots":[]})");
    EXPECT_EQ(readFileBytes(salt), QByteArray(64, '7'));
}

// The privacy card's button asks for the privacy and security pane and, only when that is refused,
// for the settings application; the permission rows ask for their own place once, with no fallback.
TEST(SettingsPageOpening, ThePrivacyPaneFallsBackToTheSettingsApplicationAndPermissionPlacesDoNot)
{
    const QString privacyPane = u"x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension"_qs;
    const QString application = u"/System/Applications/System Settings.app"_qs;
    const QString noPrivacySettings =
        u"这台电脑上没有可以打开的系统设置程序，未能打开隐私设置。请在桌面自带的设置程序中查看隐私相关选项。"_qs;
    const QString noNotificationSettings =
        u"这台电脑上没有可以打开的系统设置程序，未能打开通知设置。请在桌面自带的设置程序中打开“通知”一页；"
        "提醒仍会显示在本应用内。"_qs;
    const QString noFullDiskAccess = u"这台电脑没有“完全磁盘访问”这项设置，所以这里不打开任何程序；"
                                     "受保护目录能否读取，取决于这些文件夹自身的访问权限。"_qs;
    // opened lists the addresses asked for, in order. A refused privacy press expects two, the
    // pane and then the application; an accepted one stops after the pane. An empty failure means
    // that no sentence is shown.
    const struct
    {
        const char *name;
        bool opens;
        const char *action;
        QStringList opened;
        // What the page then says under the privacy row, or under the permission's row.
        QString failure;
    } cases[]{
        {"privacy pane opened", true, "privacy", {privacyPane}, {}},
        {"privacy pane and application refused", false, "privacy", {privacyPane, application}, noPrivacySettings},
        {"notifications opened",
         true,
         "notifications",
         {u"x-apple.systempreferences:com.apple.preference.notifications"_qs},
         {}},
        {"notifications refused",
         false,
         "notifications",
         {u"x-apple.systempreferences:com.apple.preference.notifications"_qs},
         noNotificationSettings},
        // Full Disk Access is not a setting of this system: nothing is asked, whatever the opener does.
        {"full disk access", true, "fullDiskAccess", {}, noFullDiskAccess},
        {"unknown permission", false, "camera", {}, {}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        auto opener = std::make_shared<InjectedSystemSettingsOpener>(row.opens);
        SettingsPageServices services(nullptr, nullptr, opener, nullptr);
        // A new presenter for each row keeps one row's sentence from reaching the next. Being
        // declared after the services, it is also destroyed before them.
        SettingsPagePresenter presenter;
        presenter.setServices(&services);
        const QString action = QString::fromLatin1(row.action);
        if (action == u"privacy") {
            presenter.openPrivacySettings();
            EXPECT_EQ(presenter.privacyFailureText(), row.failure);
        } else {
            presenter.openPermissionSettings(action);
            EXPECT_EQ(presenter.permissionFailureTexts().value(action).toString(), row.failure);
            // Looking up a missing action also gives an empty string, so the size is what shows
            // that a success or an unknown permission such as "camera" leaves no entry behind.
            EXPECT_EQ(presenter.permissionFailureTexts().size(), row.failure.isEmpty() ? 0 : 1);
        }
        EXPECT_EQ(opener->openedAddresses(), row.opened);
    }
}

// A sentence stays under its row until a later press of the same button opens its place.
TEST(SettingsPageOpening, ALaterPressThatOpensClearsTheSentence)
{
    auto opener = std::make_shared<InjectedSystemSettingsOpener>(false);
    SettingsPageServices services(nullptr, nullptr, opener, nullptr);
    SettingsPagePresenter presenter;
    presenter.setServices(&services);
    QSignalSpy privacy(&presenter, &SettingsPagePresenter::privacyFailureTextChanged);
    QSignalSpy permissions(&presenter, &SettingsPagePresenter::permissionFailureTextsChanged);
    presenter.openPrivacySettings();
    presenter.openPermissionSettings(u"notifications"_qs);
    // Pressed twice while refused: the sentence is already there and does not change, so the
    // signal count below stays at 1.
    presenter.openPermissionSettings(u"notifications"_qs);
    EXPECT_FALSE(presenter.privacyFailureText().isEmpty());
    EXPECT_EQ(permissions.count(), 1);
    // The test and the services share this opener, so the same buttons succeed from here on
    // without building the services again.
    opener->setOpens(true);
    presenter.openPrivacySettings();
    presenter.openPermissionSettings(u"notifications"_qs);
    EXPECT_TRUE(presenter.privacyFailureText().isEmpty());
    EXPECT_TRUE(presenter.permissionFailureTexts().isEmpty());
    // Two changes for each: one when the sentence appeared and one when it was cleared.
    EXPECT_EQ(privacy.count(), 2);
    EXPECT_EQ(permissions.count(), 2);
}

// Two cards side by side at most in the main window's 1080 points, one a row in the settings
// window's 760; a narrow window still shows one.
TEST(SettingsPageLayout, FitsColumnsOfTheHostsMinimumWidth)
{
    // The pair 744 and 743 marks the exact width at which the embedded page drops from two columns
    // to one. The settings window shows one column even at 760, which is wider than 744, so the
    // two hosts need different minimum column widths. The width of 100 checks that the count does
    // not fall to zero when not even one column fits.
    const struct
    {
        bool embedded;
        double width;
        int columns;
    } cases[]{
        {true, 1080, 2}, {true, 744, 2},  {true, 743, 1},  {true, 500, 1},
        {false, 760, 1}, {false, 696, 1}, {false, 420, 1}, {false, 100, 1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(testing::Message() << row.embedded << " " << row.width);
        EXPECT_EQ(SettingsPagePresenter::columnCount(row.width,
                                                     SettingsPagePresenter::minimumColumnWidth(row.embedded)),
                  row.columns);
    }
    // The content limits equal the widest row of each host in the table above, so at its limit the
    // main window has two columns and the settings window one.
    EXPECT_EQ(SettingsPagePresenter::maximumContentWidth(true), 1080);
    EXPECT_EQ(SettingsPagePresenter::maximumContentWidth(false), 760);
}
