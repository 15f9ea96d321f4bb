/*
 * Carries out the settings page's actions and starts its refreshes. The host hands in the models
 * and services through setters, in any order, and they are held weakly, so each use checks that
 * they still exist. Showing the page starts a coroutine that loads preferences and then refreshes
 * permissions, while a return to the application starts a permission refresh alone. Folder
 * switches are written only after a check against the other folder, and a refused one stays
 * recorded until both folders are on.
 */
#include "SettingsPagePresenter.h"

#include "PermissionSettingsAddress.h"

#include <QVariantMap>

#include <cmath>

SettingsPagePresenter::SettingsPagePresenter(QObject *parent) : QObject(parent) {}

void SettingsPagePresenter::setSettings(AppSettings *settings)
{
    if (m_settings == settings)
        return;
    m_settings = settings;
    // The old settings object must stop reporting here, or its changes would keep triggering the
    // refusal check. Disconnecting a handle that was never connected does nothing.
    disconnect(m_systemFolderConnection);
    disconnect(m_userFolderConnection);
    if (settings) {
        m_systemFolderConnection = connect(settings, &AppSettings::includeSystemApplicationsChanged, this,
                                           &SettingsPagePresenter::settleRefusedFolder);
        m_userFolderConnection = connect(settings, &AppSettings::includeUserApplicationsChanged, this,
                                         &SettingsPagePresenter::settleRefusedFolder);
    }
    // A refusal recorded for the previous settings says nothing about the new ones.
    setRefusedFolder(ApplicationFolder::none);
    Q_EMIT settingsChanged();
}

void SettingsPagePresenter::setHealthViewModel(SystemHealthDashboardViewModel *model)
{
    if (m_healthViewModel == model)
        return;
    m_healthViewModel = model;
    Q_EMIT healthViewModelChanged();
}

void SettingsPagePresenter::setOnboarding(OnboardingViewModel *onboarding)
{
    if (m_onboarding == onboarding)
        return;
    m_onboarding = onboarding;
    Q_EMIT onboardingChanged();
}

void SettingsPagePresenter::setServices(SettingsPageServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    followActivation();
    Q_EMIT servicesChanged();
    // Covers services that arrive after the page is already shown, when setShown found nothing to
    // run with.
    if (m_shown)
        appear();
}

void SettingsPagePresenter::setEmbedded(bool embedded)
{
    if (m_embedded == embedded)
        return;
    m_embedded = embedded;
    Q_EMIT embeddedChanged();
}

void SettingsPagePresenter::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // Raised on hiding too, and before appear reads it. Show, hide and show again give 1, 2 and 3,
    // so a run started with 1 stops at its check after the first await.
    ++m_appearance;
    Q_EMIT shownChanged();
    if (m_shown)
        appear();
}

int SettingsPagePresenter::columnCount(double width, int minimumColumnWidth)
{
    // Written as a negation so that a NaN width also gives one column.
    if (!(width > 0) || minimumColumnWidth <= 0)
        return 1;
    // One spacing is added to the width because n columns need only n - 1 gaps. With a minimum of
    // 360, a width of 1080 gives 1104 / 384 = 2.875, so 2 columns; the third fits from 1128, where
    // 1152 / 384 = 3.
    const int fitting = int(std::floor((width + gridSpacing) / (minimumColumnWidth + gridSpacing)));
    return std::max(1, fitting);
}

QVariantList SettingsPagePresenter::concurrencyOptions()
{
    const struct
    {
        int value;
        QString title;
    } speeds[]{{2, tr("节能")}, {4, tr("均衡")}, {6, tr("快速")}};
    QVariantList options;
    for (const auto &speed : speeds)
        options.append(
            QVariantMap{{QStringLiteral("value"), speed.value}, {QStringLiteral("title"), speed.title}});
    return options;
}

bool SettingsPagePresenter::setIncludeSystemApplications(bool include)
{
    if (!m_settings)
        return false;
    // With the system folder on and the user folder off, turning the system folder off ends here:
    // the setting keeps its value and the caller gets false.
    if (!include && !m_settings->includeUserApplications()) {
        setRefusedFolder(ApplicationFolder::system);
        return false;
    }
    m_settings->setIncludeSystemApplications(include);
    return true;
}

bool SettingsPagePresenter::setIncludeUserApplications(bool include)
{
    if (!m_settings)
        return false;
    // Mirror of the rule above, with the system folder as the one that has to be on.
    if (!include && !m_settings->includeSystemApplications()) {
        setRefusedFolder(ApplicationFolder::user);
        return false;
    }
    m_settings->setIncludeUserApplications(include);
    return true;
}

QString SettingsPagePresenter::systemFolderRefusal() const
{
    return m_refusedFolder == ApplicationFolder::system
               ? tr("至少保留一个应用目录：先打开“用户应用程序 ~/Applications”，才能关闭这一项。")
               : QString();
}

QString SettingsPagePresenter::userFolderRefusal() const
{
    return m_refusedFolder == ApplicationFolder::user
               ? tr("至少保留一个应用目录：先打开“应用程序 /Applications”，才能关闭这一项。")
               : QString();
}

void SettingsPagePresenter::setRefusedFolder(ApplicationFolder folder)
{
    const bool changed = m_refusedFolder != folder;
    // Stored before the signal and the announcement, since both refusal texts are computed from
    // this field.
    m_refusedFolder = folder;
    if (changed)
        Q_EMIT folderRefusalChanged();
    // Every refusal is spoken, also a repeated one whose sentence already stands under the switch.
    if (m_services && folder != ApplicationFolder::none)
        m_services->announce(folder == ApplicationFolder::system ? systemFolderRefusal() : userFolderRefusal());
}

void SettingsPagePresenter::settleRefusedFolder()
{
    // Both must be on: while either is off, the other is still the last one and the reason still
    // holds.
    if (m_settings && m_settings->includeSystemApplications() && m_settings->includeUserApplications())
        setRefusedFolder(ApplicationFolder::none);
}

void SettingsPagePresenter::restoreDefaults()
{
    if (m_settings)
        m_settings->restoreDefaults();
}

void SettingsPagePresenter::reopenOnboarding()
{
    if (!m_onboarding)
        return;
    // The step is set before the guide is presented, so it does not appear on the step where it
    // was last left.
    m_onboarding->setStep(OnboardingStep::readOnlyAndSelection);
    m_onboarding->setPresented(true);
}

void SettingsPagePresenter::openPrivacySettings()
{
    if (!m_services)
        return;
    const QString failure = m_services->openPrivacySettings();
    // An empty answer also passes through here, which is how a later success removes an earlier
    // message.
    if (failure == m_privacyFailureText)
        return;
    m_privacyFailureText = failure;
    Q_EMIT privacyFailureTextChanged();
}

void SettingsPagePresenter::openPermissionSettings(const QString &kind)
{
    if (!m_services)
        return;
    if (PermissionSettingsAddress::rememberFailure(m_permissionFailureTexts, kind,
                                                   m_services->openPermissionSettings(kind)))
        Q_EMIT permissionFailureTextsChanged();
}

void SettingsPagePresenter::appear()
{
    // Without a permission model nothing runs, not even the loading of the preferences.
    if (m_services && m_services->permissionViewModel())
        runAppearance(m_appearance);
}

void SettingsPagePresenter::followActivation()
{
    // Dropped first, so that replaced services no longer trigger refreshes and one return does not
    // start two.
    disconnect(m_activationConnection);
    ApplicationActivation *activation = m_services ? m_services->activation() : nullptr;
    if (!activation)
        return;
    // Every return starts a re-check of its own; earlier ones are left to publish their answers.
    m_activationConnection = connect(activation, &ApplicationActivation::becameActive, this, [this] {
        if (m_shown && m_services && m_services->permissionViewModel())
            m_services->permissionViewModel()->startRefresh();
    });
}

QCoro::Task<> SettingsPagePresenter::runAppearance(quint64 generation)
{
    // The presenter can be destroyed while the coroutine is suspended, so after an await it is
    // reached only through this guarded pointer.
    QPointer<SettingsPagePresenter> self(this);
    // The reminder choices first, as the reminder section reads them; then the permissions.
    if (QPointer<SystemHealthDashboardViewModel> health = m_healthViewModel) {
        QCoro::Task<> loading = health->loadPreferences();
        co_await loading;
    }
    // The null test comes first because the other two read members. The services are read again
    // here, as they may have been replaced during the await.
    if (!self || self->m_appearance != generation || !self->m_services)
        co_return;
    QPointer<PermissionStatusViewModel> permissions = self->m_services->permissionViewModel();
    if (!permissions)
        co_return;
    QCoro::Task<> refreshing = permissions->refresh();
    co_await refreshing;
}
