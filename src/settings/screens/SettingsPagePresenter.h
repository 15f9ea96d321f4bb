#pragma once

#include "AppSettings.h"
#include "OnboardingViewModel.h"
#include "SettingsPageServices.h"
#include "SystemHealthDashboardViewModel.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The rules of the settings page that QML only lays out: its widths by host, the folder rule that
// keeps one application folder scanned, restoring the defaults, re-opening the first-run guide, and
// the opening of the system settings. While `shown` it loads the reminder choices and then re-checks
// the page's own permission model, once each time it is shown, and re-checks again at every return
// to the application. One per page instance, made by the page; UI thread only. A flow whose presenter
// has gone stops at its next await.
class SettingsPagePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppSettings *settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(SystemHealthDashboardViewModel *healthViewModel READ healthViewModel WRITE setHealthViewModel
                   NOTIFY healthViewModelChanged)
    Q_PROPERTY(OnboardingViewModel *onboarding READ onboarding WRITE setOnboarding NOTIFY onboardingChanged)
    Q_PROPERTY(SettingsPageServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool embedded READ isEmbedded WRITE setEmbedded NOTIFY embeddedChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(int maximumContentWidth READ maximumContentWidth NOTIFY embeddedChanged)
    Q_PROPERTY(int minimumColumnWidth READ minimumColumnWidth NOTIFY embeddedChanged)
    // What the page says under the privacy row, and under each permission row by its stored word,
    // when the desktop opened nothing for its button; empty until then and after a later success.
    Q_PROPERTY(QString privacyFailureText READ privacyFailureText NOTIFY privacyFailureTextChanged)
    Q_PROPERTY(QVariantMap permissionFailureTexts READ permissionFailureTexts NOTIFY permissionFailureTextsChanged)
    // Why the last turning off of a folder switch was refused, shown under that switch and read as
    // its description while that folder is still the only one scanned; empty otherwise.
    Q_PROPERTY(QString systemFolderRefusal READ systemFolderRefusal NOTIFY folderRefusalChanged)
    Q_PROPERTY(QString userFolderRefusal READ userFolderRefusal NOTIFY folderRefusalChanged)
    // {value, title} for each speed of the size measurement, slowest first.
    Q_PROPERTY(QVariantList concurrencyOptions READ concurrencyOptions CONSTANT)

public:
    static constexpr int gridSpacing = 24;

    explicit SettingsPagePresenter(QObject *parent = nullptr);

    AppSettings *settings() const { return m_settings; }
    void setSettings(AppSettings *settings);
    SystemHealthDashboardViewModel *healthViewModel() const { return m_healthViewModel; }
    void setHealthViewModel(SystemHealthDashboardViewModel *model);
    OnboardingViewModel *onboarding() const { return m_onboarding; }
    void setOnboarding(OnboardingViewModel *onboarding);
    SettingsPageServices *services() const { return m_services; }
    void setServices(SettingsPageServices *services);
    bool isEmbedded() const { return m_embedded; }
    void setEmbedded(bool embedded);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    static int maximumContentWidth(bool embedded) { return embedded ? 1080 : 760; }
    static int minimumColumnWidth(bool embedded) { return embedded ? 360 : 420; }
    int maximumContentWidth() const { return maximumContentWidth(m_embedded); }
    int minimumColumnWidth() const { return minimumColumnWidth(m_embedded); }
    // How many cards stand side by side in a grid of this width: as many columns of at least the
    // minimum width, with the spacing between them, as fit; at least one.
    static int columnCount(double width, int minimumColumnWidth);
    Q_INVOKABLE int columnCount(double width) const { return columnCount(width, minimumColumnWidth()); }

    static QVariantList concurrencyOptions();

    // The folder switches: switching one on always goes through; switching one off only while the
    // other folder is on. Returns whether the value was written; a refused one writes nothing and
    // leaves its reason under the switch until the other folder is on again.
    Q_INVOKABLE bool setIncludeSystemApplications(bool include);
    Q_INVOKABLE bool setIncludeUserApplications(bool include);
    QString systemFolderRefusal() const;
    QString userFolderRefusal() const;
    // The ordinary defaults of the seven settings, at once and without a confirmation.
    Q_INVOKABLE void restoreDefaults();
    // Shows the first-run guide again from its first screen; the recorded completion stays.
    Q_INVOKABLE void reopenOnboarding();
    Q_INVOKABLE void openPrivacySettings();
    Q_INVOKABLE void openPermissionSettings(const QString &kind);
    QString privacyFailureText() const { return m_privacyFailureText; }
    QVariantMap permissionFailureTexts() const { return m_permissionFailureTexts; }

Q_SIGNALS:
    void settingsChanged();
    void healthViewModelChanged();
    void onboardingChanged();
    void servicesChanged();
    void embeddedChanged();
    void shownChanged();
    void privacyFailureTextChanged();
    void permissionFailureTextsChanged();
    void folderRefusalChanged();

private:
    enum class ApplicationFolder
    {
        none,
        system,
        user
    };

    void appear();
    void setRefusedFolder(ApplicationFolder folder);
    // Drops the refusal once the folder it kept is no longer the only one scanned.
    void settleRefusedFolder();
    void followActivation();
    QCoro::Task<> runAppearance(quint64 generation);

    QPointer<AppSettings> m_settings;
    QPointer<SystemHealthDashboardViewModel> m_healthViewModel;
    QPointer<OnboardingViewModel> m_onboarding;
    QPointer<SettingsPageServices> m_services;
    bool m_embedded = true;
    bool m_shown = false;
    // Raised each time the page is shown or hidden, so a hidden page's appearance stops at its next await.
    quint64 m_appearance = 0;
    QMetaObject::Connection m_activationConnection;
    QMetaObject::Connection m_systemFolderConnection;
    QMetaObject::Connection m_userFolderConnection;
    ApplicationFolder m_refusedFolder = ApplicationFolder::none;
    QString m_privacyFailureText;
    QVariantMap m_permissionFailureTexts;
};
