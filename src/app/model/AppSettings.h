#pragma once

#include "ApplicationScanConfiguration.h"
#include "DashboardRefreshPreference.h"
#include "KeyValueStore.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The user's app-wide preferences over the user defaults. Reads every key once at construction,
// repairs what it finds (the older refresh key, both application folders off), and afterwards writes
// each property to its key at every assignment. Created once by the composition root; confined to
// the UI thread.
class AppSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application environment")
    Q_PROPERTY(bool autoRefreshDashboard READ autoRefreshDashboard WRITE setAutoRefreshDashboard NOTIFY
                   autoRefreshDashboardChanged)
    Q_PROPERTY(QString dashboardRefreshPreference READ dashboardRefreshPreferenceId WRITE
                   setDashboardRefreshPreferenceId NOTIFY dashboardRefreshPreferenceChanged)
    Q_PROPERTY(bool includeSystemApplications READ includeSystemApplications WRITE setIncludeSystemApplications
                   NOTIFY includeSystemApplicationsChanged)
    Q_PROPERTY(bool includeUserApplications READ includeUserApplications WRITE setIncludeUserApplications NOTIFY
                   includeUserApplicationsChanged)
    Q_PROPERTY(bool analyzeAssociatedComponents READ analyzeAssociatedComponents WRITE
                   setAnalyzeAssociatedComponents NOTIFY analyzeAssociatedComponentsChanged)
    Q_PROPERTY(int measurementConcurrency READ measurementConcurrency WRITE setMeasurementConcurrency NOTIFY
                   measurementConcurrencyChanged)
    Q_PROPERTY(bool spaceChangeRecordingEnabled READ spaceChangeRecordingEnabled WRITE
                   setSpaceChangeRecordingEnabled NOTIFY spaceChangeRecordingEnabledChanged)
    Q_PROPERTY(QString dashboardRefreshTaskID READ dashboardRefreshTaskID NOTIFY dashboardRefreshTaskIDChanged)
    Q_PROPERTY(QVariantList dashboardRefreshOptions READ dashboardRefreshOptions CONSTANT)

public:
    static inline const QString autoRefreshDashboardKey = QStringLiteral("settings.autoRefreshDashboard");
    static inline const QString dashboardRefreshPreferenceKey =
        QStringLiteral("settings.dashboardRefreshPreference");
    static inline const QString legacyDashboardRefreshSecondsKey =
        QStringLiteral("settings.dashboardRefreshSeconds");
    static inline const QString includeSystemApplicationsKey = QStringLiteral("settings.includeSystemApplications");
    static inline const QString includeUserApplicationsKey = QStringLiteral("settings.includeUserApplications");
    static inline const QString analyzeAssociatedComponentsKey =
        QStringLiteral("settings.analyzeAssociatedComponents");
    static inline const QString measurementConcurrencyKey = QStringLiteral("settings.measurementConcurrency");
    static inline const QString spaceChangeRecordingEnabledKey =
        QStringLiteral("settings.spaceChangeRecordingEnabled");

    // 2, 4 or 6 are kept; every other value becomes 4.
    static int sanitizedConcurrency(qint64 value);

    explicit AppSettings(std::shared_ptr<KeyValueStore> store, QObject *parent = nullptr);

    bool autoRefreshDashboard() const { return m_autoRefreshDashboard; }
    DashboardRefreshPreference dashboardRefreshPreference() const { return m_dashboardRefreshPreference; }
    bool includeSystemApplications() const { return m_includeSystemApplications; }
    bool includeUserApplications() const { return m_includeUserApplications; }
    bool analyzeAssociatedComponents() const { return m_analyzeAssociatedComponents; }
    // Exactly what was assigned, even outside 2, 4 and 6; the store and scanConfiguration() only
    // ever see the sanitised value.
    int measurementConcurrency() const { return m_measurementConcurrency; }
    bool spaceChangeRecordingEnabled() const { return m_spaceChangeRecordingEnabled; }

    void setAutoRefreshDashboard(bool value);
    void setDashboardRefreshPreference(DashboardRefreshPreference value);
    void setIncludeSystemApplications(bool value);
    void setIncludeUserApplications(bool value);
    void setAnalyzeAssociatedComponents(bool value);
    void setMeasurementConcurrency(int value);
    void setSpaceChangeRecordingEnabled(bool value);

    // "true" or "false", "-", and the refresh preference's stored form: the identity of the health
    // sampling task, so that a change of either setting restarts it.
    QString dashboardRefreshTaskID() const;
    ApplicationScanConfiguration scanConfiguration() const;

    // Puts every property back to its default, each through its setter (so each is written).
    Q_INVOKABLE void restoreDefaults();

    QString dashboardRefreshPreferenceId() const;
    // An identifier that names no preference is ignored.
    void setDashboardRefreshPreferenceId(const QString &id);
    // Every preference in offer order as {id, title}.
    QVariantList dashboardRefreshOptions() const;

Q_SIGNALS:
    void autoRefreshDashboardChanged();
    void dashboardRefreshPreferenceChanged();
    void includeSystemApplicationsChanged();
    void includeUserApplicationsChanged();
    void analyzeAssociatedComponentsChanged();
    void measurementConcurrencyChanged();
    void spaceChangeRecordingEnabledChanged();
    void dashboardRefreshTaskIDChanged();

private:
    bool storedBool(const QString &key, bool fallback) const;
    void setBool(bool &field, bool value, const QString &key, void (AppSettings::*changed)());

    std::shared_ptr<KeyValueStore> m_store;
    bool m_autoRefreshDashboard = true;
    DashboardRefreshPreference m_dashboardRefreshPreference = DashboardRefreshPreference::automatic;
    bool m_includeSystemApplications = true;
    bool m_includeUserApplications = true;
    bool m_analyzeAssociatedComponents = true;
    int m_measurementConcurrency = 4;
    bool m_spaceChangeRecordingEnabled = true;
};
