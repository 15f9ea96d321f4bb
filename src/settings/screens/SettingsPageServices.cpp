/*
 * Gives a settings page its permission model and reminder services and carries out its requests to
 * the desktop. Requests to open settings return the failure text for the page to show, and
 * announcements are passed on when there is an announcer.
 */
#include "SettingsPageServices.h"

#include "DesktopActionFailure.h"
#include "PermissionSettingsAddress.h"

SettingsPageServices::SettingsPageServices(PermissionStatusViewModel *permissionViewModel,
                                           QObject *reminderServices,
                                           std::shared_ptr<SystemSettingsOpening> settingsOpener,
                                           ApplicationActivation *activation,
                                           std::shared_ptr<AccessibilityAnnouncing> announcer, QObject *parent)
    : QObject(parent), m_permissionViewModel(permissionViewModel), m_reminderServices(reminderServices),
      m_settingsOpener(std::move(settingsOpener)), m_activation(activation), m_announcer(std::move(announcer))
{
    // Parenting makes Qt delete both objects together with this one. The activation is not
    // reparented, so its lifetime stays with whoever made it.
    if (permissionViewModel)
        permissionViewModel->setParent(this);
    if (reminderServices)
        reminderServices->setParent(this);
}

QString SettingsPageServices::openPrivacySettings() const
{
    if (!m_settingsOpener)
        return {};
    // The second address is tried only when the first open returns false; the failure text needs
    // both to fail.
    if (m_settingsOpener->open(privacyPaneAddress) || m_settingsOpener->open(systemSettingsApplication))
        return {};
    return DesktopActionFailure::privacySettingsNotOpened();
}

QString SettingsPageServices::openPermissionSettings(const QString &kind) const
{
    return PermissionSettingsAddress::open(m_settingsOpener.get(), kind);
}

void SettingsPageServices::announce(const QString &sentence) const
{
    if (m_announcer)
        m_announcer->announce(sentence);
}
