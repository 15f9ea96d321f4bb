/*
 * Checks how settings are loaded, repaired, changed and reset against a key-value store. Most
 * tests seed an in-memory store, build the settings over it and then compare both the values
 * reported and what the store holds afterwards. Migration and repair take place while the settings
 * object is constructed, so a test for them needs a fresh object over prepared values. The last
 * test uses the file-backed store in a temporary home to cover a file that does not parse.
 */
#include "AppSettings.h"
#include "FileKeyValueStore.h"
#include "InMemoryKeyValueStore.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Keeps the store beside the settings built on it, so that a test can inspect what was written and
// not just what the getters report.
struct Loaded
{
    std::shared_ptr<InMemoryKeyValueStore> store;
    std::unique_ptr<AppSettings> settings;
};

Loaded load(QVariantMap values)
{
    auto store = std::make_shared<InMemoryKeyValueStore>(std::move(values));
    // Loading happens in this constructor, including any migration or repair, so the store may
    // already differ from the seeded values when load() returns.
    auto settings = std::make_unique<AppSettings>(store);
    return {store, std::move(settings)};
}

} // namespace

// Defaults live in memory until something is assigned. The write count is checked as well as the
// values, since a write followed by a removal would also leave the store empty.
TEST(AppSettings, AnEmptyStoreGivesEveryDefaultAndWritesNothing)
{
    auto [store, settings] = load({});
    EXPECT_TRUE(settings->autoRefreshDashboard());
    EXPECT_EQ(settings->dashboardRefreshPreference(), DashboardRefreshPreference::automatic);
    EXPECT_TRUE(settings->includeSystemApplications());
    EXPECT_TRUE(settings->includeUserApplications());
    EXPECT_TRUE(settings->analyzeAssociatedComponents());
    EXPECT_EQ(settings->measurementConcurrency(), 4);
    EXPECT_TRUE(settings->spaceChangeRecordingEnabled());
    EXPECT_TRUE(store->values().isEmpty());
    EXPECT_EQ(store->writeCount(), 0);
    // The identity joins the automatic refresh flag and the stored form of the preference with a
    // hyphen.
    EXPECT_EQ(settings->dashboardRefreshTaskID(), u"true-automatic");
    EXPECT_EQ(settings->scanConfiguration(), (ApplicationScanConfiguration{true, true, true, 4}));
}

// Each case gives the stored values before loading, the settings expected from them and the exact
// store contents afterwards. The last part separates values that are migrated from those that are
// merely read as a default and left as they were.
TEST(AppSettings, LoadsMissingJunkAndLegacyValues)
{
    const QString pref = AppSettings::dashboardRefreshPreferenceKey;
    const QString legacy = AppSettings::legacyDashboardRefreshSecondsKey;
    const QString concurrency = AppSettings::measurementConcurrencyKey;
    struct Case
    {
        const char *name;
        QVariantMap stored;
        DashboardRefreshPreference preference;
        int concurrency;
        QVariantMap storedAfter;
    };
    // The legacy key is migrated when no string preference stands beside it: 30 alone, or 30 with
    // the number 60 as preference, ends as "automatic" with the legacy key removed. A string
    // preference wins and leaves the legacy key in place. For concurrency, 2 and 6 are taken, also
    // as 6.0, while 3, 8, -2 and text are read as 4 without being rewritten.
    const Case cases[] = {
        {"legacy key alone migrates to automatic", {{legacy, 30}}, DashboardRefreshPreference::automatic, 4,
         {{pref, QStringLiteral("automatic")}}},
        {"legacy key beside a preference is kept", {{legacy, 30}, {pref, QStringLiteral("sixtySeconds")}},
         DashboardRefreshPreference::sixtySeconds, 4, {{legacy, 30}, {pref, QStringLiteral("sixtySeconds")}}},
        {"legacy key beside a non-string preference migrates", {{legacy, 30}, {pref, 60}},
         DashboardRefreshPreference::automatic, 4, {{pref, QStringLiteral("automatic")}}},
        {"letter case differs: automatic, not rewritten", {{pref, QStringLiteral("ThirtySeconds")}},
         DashboardRefreshPreference::automatic, 4, {{pref, QStringLiteral("ThirtySeconds")}}},
        {"known preference", {{pref, QStringLiteral("fiveMinutes")}}, DashboardRefreshPreference::fiveMinutes, 4,
         {{pref, QStringLiteral("fiveMinutes")}}},
        {"concurrency 2", {{concurrency, 2}}, DashboardRefreshPreference::automatic, 2, {{concurrency, 2}}},
        {"concurrency 6", {{concurrency, 6}}, DashboardRefreshPreference::automatic, 6, {{concurrency, 6}}},
        {"concurrency 3 is not written back", {{concurrency, 3}}, DashboardRefreshPreference::automatic, 4,
         {{concurrency, 3}}},
        {"concurrency 8", {{concurrency, 8}}, DashboardRefreshPreference::automatic, 4, {{concurrency, 8}}},
        {"concurrency -2", {{concurrency, -2}}, DashboardRefreshPreference::automatic, 4, {{concurrency, -2}}},
        {"concurrency 6.0", {{concurrency, 6.0}}, DashboardRefreshPreference::automatic, 6, {{concurrency, 6.0}}},
        {"concurrency text", {{concurrency, QStringLiteral("six")}}, DashboardRefreshPreference::automatic, 4,
         {{concurrency, QStringLiteral("six")}}},
    };
    for (const Case &c : cases) {
        auto [store, settings] = load(c.stored);
        EXPECT_EQ(settings->dashboardRefreshPreference(), c.preference) << c.name;
        EXPECT_EQ(settings->measurementConcurrency(), c.concurrency) << c.name;
        EXPECT_EQ(settings->scanConfiguration().measurementConcurrency, c.concurrency) << c.name;
        // Comparing whole maps also catches stray keys that loading might add, such as a default
        // written back.
        EXPECT_EQ(store->values(), c.storedAfter) << c.name;
    }
}

// Covers two rules of loading: at least one application scope must be on, and values that are not
// booleans go through the store's own conversion.
TEST(AppSettings, BooleansUseTheStoresOwnReadingAndBothApplicationScopesOffIsRepaired)
{
    const QString system = AppSettings::includeSystemApplicationsKey;
    const QString user = AppSettings::includeUserApplicationsKey;
    {
        // With both scopes off, the system scope is switched back on and saved, while the user
        // scope stays off.
        auto [store, settings] = load({{system, false}, {user, false}});
        EXPECT_TRUE(settings->includeSystemApplications());
        EXPECT_FALSE(settings->includeUserApplications());
        EXPECT_EQ(store->values().value(system), QVariant(true));
    }
    {
        // A missing user key counts as its default, true, so one scope is still on and nothing
        // needs to be written.
        auto [store, settings] = load({{system, false}});
        EXPECT_FALSE(settings->includeSystemApplications());
        EXPECT_TRUE(settings->includeUserApplications());
        EXPECT_EQ(store->writeCount(), 0);
    }
    {
        // A present key of another kind is read, not defaulted.
        auto [store, settings] = load({{AppSettings::autoRefreshDashboardKey, QStringLiteral("no")},
                                       {AppSettings::analyzeAssociatedComponentsKey, 0},
                                       {AppSettings::spaceChangeRecordingEnabledKey, QStringLiteral("YES")}});
        // The text "no" has to come out false here, whereas QVariant::toBool() would make it true.
        // Replacing the store's reading with a plain QVariant conversion would break this.
        EXPECT_FALSE(settings->autoRefreshDashboard());
        EXPECT_FALSE(settings->analyzeAssociatedComponents());
        EXPECT_TRUE(settings->spaceChangeRecordingEnabled());
    }
}

// Follows assignments to three places that may differ: the value the getter returns, the value
// stored and the value handed to a scan.
TEST(AppSettings, EveryAssignmentIsWrittenAndConcurrencyIsStoredSanitised)
{
    auto [store, settings] = load({});
    QSignalSpy concurrencyChanged(settings.get(), &AppSettings::measurementConcurrencyChanged);

    settings->setMeasurementConcurrency(5);
    // The getter returns the 5 just assigned, but the store and the scan configuration both get 4,
    // so an unsupported number never reaches a scan in this case.
    EXPECT_EQ(settings->measurementConcurrency(), 5);
    EXPECT_EQ(concurrencyChanged.count(), 1);
    EXPECT_EQ(store->values().value(AppSettings::measurementConcurrencyKey), QVariant(4));
    EXPECT_EQ(settings->scanConfiguration().measurementConcurrency, 4);

    // An unchanged value is still written.
    const int writes = store->writeCount();
    settings->setAutoRefreshDashboard(true);
    EXPECT_EQ(store->writeCount(), writes + 1);
    EXPECT_EQ(store->values().value(AppSettings::autoRefreshDashboardKey), QVariant(true));

    settings->setIncludeSystemApplications(false);
    settings->setIncludeUserApplications(false);
    // Turning both scopes off is accepted while the object lives: the scan configuration carries
    // two false flags and no repair is made yet.
    EXPECT_EQ(settings->scanConfiguration(), (ApplicationScanConfiguration{false, false, true, 4}));
    // The repair happens at the next launch.
    auto reloaded = AppSettings(store);
    // The second object reads the same store, finds both scopes false and turns the system scope
    // on, as a restart would.
    EXPECT_TRUE(reloaded.includeSystemApplications());
    EXPECT_FALSE(reloaded.includeUserApplications());
}

// The signal must follow either of the two settings that make up the identity, so that whoever
// watches it needs no other signal.
TEST(AppSettings, RefreshTaskIdentityFollowsBothRefreshSettings)
{
    auto [store, settings] = load({});
    QSignalSpy taskChanged(settings.get(), &AppSettings::dashboardRefreshTaskIDChanged);
    settings->setAutoRefreshDashboard(false);
    settings->setDashboardRefreshPreference(DashboardRefreshPreference::thirtySeconds);
    EXPECT_EQ(settings->dashboardRefreshTaskID(), u"false-thirtySeconds");
    settings->setAutoRefreshDashboard(true);
    EXPECT_EQ(settings->dashboardRefreshTaskID(), u"true-thirtySeconds");
    // The three changes are true-automatic to false-automatic, then to false-thirtySeconds, then
    // to true-thirtySeconds.
    EXPECT_EQ(taskChanged.count(), 3);
    EXPECT_EQ(store->values().value(AppSettings::dashboardRefreshPreferenceKey), QVariant(u"thirtySeconds"_qs));
}

// The store is seeded with changed settings, a legacy key and a key these settings do not own, to
// show which of them a reset touches.
TEST(AppSettings, RestoreDefaultsWritesEveryKeyAndLeavesOthersAlone)
{
    auto [store, settings] = load({{AppSettings::legacyDashboardRefreshSecondsKey, 30},
                                   {AppSettings::dashboardRefreshPreferenceKey, QStringLiteral("fiveMinutes")},
                                   {QStringLiteral("settings.systemHealthReminders"), QStringList{u"battery"_qs}},
                                   {AppSettings::measurementConcurrencyKey, 2},
                                   {AppSettings::autoRefreshDashboardKey, false}});
    // The legacy key is still there at this point, because the string preference beside it kept
    // loading from migrating it.
    settings->restoreDefaults();
    // This is the entire store after the reset. Settings that had no key before, such as the
    // application scopes, are now written out too, while the legacy key and the reminders list
    // keep their values.
    const QVariantMap expected{{AppSettings::legacyDashboardRefreshSecondsKey, 30},
                               {QStringLiteral("settings.systemHealthReminders"), QStringList{u"battery"_qs}},
                               {AppSettings::autoRefreshDashboardKey, true},
                               {AppSettings::dashboardRefreshPreferenceKey, QStringLiteral("automatic")},
                               {AppSettings::includeSystemApplicationsKey, true},
                               {AppSettings::includeUserApplicationsKey, true},
                               {AppSettings::analyzeAssociatedComponentsKey, true},
                               {AppSettings::measurementConcurrencyKey, 4},
                               {AppSettings::spaceChangeRecordingEnabledKey, true}};
    EXPECT_EQ(store->values(), expected);
    EXPECT_EQ(settings->dashboardRefreshTaskID(), u"true-automatic");
}

TEST(DashboardRefreshPreference, AcceptsExactlyTheFourStoredForms)
{
    EXPECT_EQ(DashboardRefreshPreferences::fromStoredForm(QStringLiteral("sixtySeconds")),
              DashboardRefreshPreference::sixtySeconds);
    // Matching is exact: another letter case, a trailing space or the bare number 60 is refused
    // rather than corrected.
    for (const char *bad : {"SixtySeconds", "sixtySeconds ", "60", ""})
        EXPECT_FALSE(DashboardRefreshPreferences::fromStoredForm(QString::fromUtf8(bad))) << bad;
    QStringList titles;
    for (auto p : DashboardRefreshPreferences::all())
        titles << DashboardRefreshPreferences::title(p);
    EXPECT_EQ(titles, (QStringList{u"自动（自适应）"_qs, u"30 秒"_qs, u"1 分钟"_qs, u"5 分钟"_qs}));
}

// A settings file that cannot be parsed is kept aside, never overwritten by the first change.
TEST(AppSettings, AGarbageDefaultsFileIsKeptAsideAndTheNextChangeBeginsANewOne)
{
    TemporaryHome home;
    // The path is asked for after the temporary home exists, so that the damaged file is written
    // there and not in the real home.
    const QString path = FileKeyValueStore::defaultFilePath();
    QDir().mkpath(QFileInfo(path).path());
    // The JSON stops in the middle of "true", so it cannot be parsed, although a reader could
    // still guess the value.
    const QByteArray garbage = QByteArrayLiteral("{\"settings.autoRefreshDashboard\": tru");
    {
        // The inner scope closes the file, which flushes its bytes to disk before the store opens
        // the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }

    AppSettings settings(std::make_shared<FileKeyValueStore>());
    EXPECT_TRUE(settings.autoRefreshDashboard());
    // This first change makes the store write. The checks below need the old bytes under another
    // name and a new file at the original path.
    settings.setAutoRefreshDashboard(false);

    const QDir folder(QFileInfo(path).path());
    const QStringList setAside = folder.entryList({QStringLiteral("defaults-damaged-*.json")}, QDir::Files);
    // The test stops here unless exactly one file was set aside, since first() on an empty list is
    // not allowed.
    ASSERT_EQ(setAside.size(), 1);
    QFile kept(folder.filePath(setAside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    QFile current(path);
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    const QJsonObject written = QJsonDocument::fromJson(current.readAll()).object();
    // If the new file did not parse, the object would be empty and this value undefined, so the
    // comparison also proves that the JSON is valid.
    EXPECT_EQ(written.value(QStringLiteral("settings.autoRefreshDashboard")), QJsonValue(false));
}
