/*
 * Keeps the preferences in fields that the constructor fills from the key-value store, so the
 * getters never go back to it. The setters share one order: update the field, announce it only if
 * the value differs, then write the store in either case. Loading assigns the fields directly and
 * announces nothing. The auto-refresh flag and the refresh preference also form a combined task
 * identity, so their setters raise a second signal for it.
 */
#include "AppSettings.h"

#include <QVariantMap>

// Takes 64 bits so that the test comes before any narrowing: a stored 4294967298 gives 4 here,
// whereas cut to 32 bits first it would pass as 2.
int AppSettings::sanitizedConcurrency(qint64 value)
{
    return (value == 2 || value == 4 || value == 6) ? int(value) : 4;
}

AppSettings::AppSettings(std::shared_ptr<KeyValueStore> store, QObject *parent)
    : QObject(parent), m_store(std::move(store))
{
    m_autoRefreshDashboard = storedBool(autoRefreshDashboardKey, true);

    // The older refresh key held a number of seconds; it is replaced by the automatic choice, never converted.
    if (m_store->contains(legacyDashboardRefreshSecondsKey) && !m_store->stringValue(dashboardRefreshPreferenceKey)) {
        // Written before the old key is removed, so a stop between the two steps still leaves a
        // preference in the store. The read below then finds this value.
        m_store->set(dashboardRefreshPreferenceKey, DashboardRefreshPreferences::storedForm(
                                                        DashboardRefreshPreference::automatic));
        m_store->remove(legacyDashboardRefreshSecondsKey);
    }
    const auto preferenceText = m_store->stringValue(dashboardRefreshPreferenceKey);
    // A missing key and a text that names no preference both end as automatic; the unreadable text
    // stays in the store until the next assignment.
    m_dashboardRefreshPreference = preferenceText ? DashboardRefreshPreferences::fromStoredForm(*preferenceText)
                                                        .value_or(DashboardRefreshPreference::automatic)
                                                  : DashboardRefreshPreference::automatic;

    m_includeSystemApplications = storedBool(includeSystemApplicationsKey, true);
    m_includeUserApplications = storedBool(includeUserApplicationsKey, true);
    // Never start with both application folders switched off.
    if (m_store->contains(includeUserApplicationsKey) && !m_includeUserApplications && !m_includeSystemApplications) {
        // The system folder is the one switched back on: stored false and false start as system
        // true, user false. The store is corrected too, so the next start reads the same pair.
        m_includeSystemApplications = true;
        m_store->set(includeSystemApplicationsKey, true);
    }

    m_analyzeAssociatedComponents = storedBool(analyzeAssociatedComponentsKey, true);
    m_measurementConcurrency = sanitizedConcurrency(m_store->integerValue(measurementConcurrencyKey).value_or(4));
    m_spaceChangeRecordingEnabled = storedBool(spaceChangeRecordingEnabledKey, true);
}

bool AppSettings::storedBool(const QString &key, bool fallback) const
{
    // The contains() test tells a key that was never written from a stored false; without it,
    // preferences that default to true could not be told from ones switched off.
    return m_store->contains(key) ? m_store->boolValue(key) : fallback;
}

void AppSettings::setBool(bool &field, bool value, const QString &key, void (AppSettings::*changed)())
{
    const bool differs = field != value;
    // Assigned before the signal, so handlers that read the property see the new value.
    field = value;
    if (differs)
        Q_EMIT(this->*changed)();
    // Writes the field, not the argument: a handler of the signal may have assigned the property
    // again, and its newer value must be the one left in the store.
    m_store->set(key, field);
}

void AppSettings::setAutoRefreshDashboard(bool value)
{
    // Compared before setBool(), which overwrites the field and would make the two always equal
    // afterwards.
    const bool differs = m_autoRefreshDashboard != value;
    setBool(m_autoRefreshDashboard, value, autoRefreshDashboardKey, &AppSettings::autoRefreshDashboardChanged);
    if (differs)
        Q_EMIT dashboardRefreshTaskIDChanged();
}

void AppSettings::setDashboardRefreshPreference(DashboardRefreshPreference value)
{
    const bool differs = m_dashboardRefreshPreference != value;
    m_dashboardRefreshPreference = value;
    if (differs) {
        Q_EMIT dashboardRefreshPreferenceChanged();
        Q_EMIT dashboardRefreshTaskIDChanged();
    }
    m_store->set(dashboardRefreshPreferenceKey, DashboardRefreshPreferences::storedForm(value));
}

void AppSettings::setIncludeSystemApplications(bool value)
{
    setBool(m_includeSystemApplications, value, includeSystemApplicationsKey,
            &AppSettings::includeSystemApplicationsChanged);
}

void AppSettings::setIncludeUserApplications(bool value)
{
    setBool(m_includeUserApplications, value, includeUserApplicationsKey, &AppSettings::includeUserApplicationsChanged);
}

void AppSettings::setAnalyzeAssociatedComponents(bool value)
{
    setBool(m_analyzeAssociatedComponents, value, analyzeAssociatedComponentsKey,
            &AppSettings::analyzeAssociatedComponentsChanged);
}

void AppSettings::setMeasurementConcurrency(int value)
{
    const bool differs = m_measurementConcurrency != value;
    // The field keeps the raw number while the store gets the sanitised one. Assigning 5 reads
    // back as 5 for this run, is stored as 4, and loads as 4 at the next start.
    m_measurementConcurrency = value;
    if (differs)
        Q_EMIT measurementConcurrencyChanged();
    m_store->set(measurementConcurrencyKey, sanitizedConcurrency(value));
}

void AppSettings::setSpaceChangeRecordingEnabled(bool value)
{
    setBool(m_spaceChangeRecordingEnabled, value, spaceChangeRecordingEnabledKey,
            &AppSettings::spaceChangeRecordingEnabledChanged);
}

QString AppSettings::dashboardRefreshTaskID() const
{
    // Built from the two fields at each call, so both must be current before the task identity
    // signal is raised.
    return (m_autoRefreshDashboard ? QStringLiteral("true") : QStringLiteral("false")) + u'-' +
           DashboardRefreshPreferences::storedForm(m_dashboardRefreshPreference);
}

ApplicationScanConfiguration AppSettings::scanConfiguration() const
{
    // Sanitised again because the field may hold any assigned number; a scan gets 2, 4 or 6.
    return {m_includeSystemApplications, m_includeUserApplications, m_analyzeAssociatedComponents,
            sanitizedConcurrency(m_measurementConcurrency)};
}

// Changes are announced one by one, so listeners can see mixed states on the way. If both refresh
// settings differ from their defaults, the task identity changes twice: first with the flag on and
// the old preference, then with automatic. A property already at its default raises no signal but
// is still written.
void AppSettings::restoreDefaults()
{
    setAutoRefreshDashboard(true);
    setDashboardRefreshPreference(DashboardRefreshPreference::automatic);
    setIncludeSystemApplications(true);
    setIncludeUserApplications(true);
    setAnalyzeAssociatedComponents(true);
    setMeasurementConcurrency(4);
    setSpaceChangeRecordingEnabled(true);
}

QString AppSettings::dashboardRefreshPreferenceId() const
{
    return DashboardRefreshPreferences::storedForm(m_dashboardRefreshPreference);
}

void AppSettings::setDashboardRefreshPreferenceId(const QString &id)
{
    if (const auto preference = DashboardRefreshPreferences::fromStoredForm(id))
        setDashboardRefreshPreference(*preference);
}

QVariantList AppSettings::dashboardRefreshOptions() const
{
    QVariantList options;
    for (DashboardRefreshPreference preference : DashboardRefreshPreferences::all()) {
        options.append(QVariantMap{{QStringLiteral("id"), DashboardRefreshPreferences::storedForm(preference)},
                                   {QStringLiteral("title"), DashboardRefreshPreferences::title(preference)}});
    }
    return options;
}
