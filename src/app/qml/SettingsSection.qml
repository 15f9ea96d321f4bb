import QtQuick
import Mirelune.App
import Mirelune.Settings

// The settings section of the main window: a new settings page each time the section is shown, with
// a permission model and services of its own, over the app-wide models. Loaded by address the first
// time the section is shown.
SettingsView {
    id: page
    embedded: true
    settings: AppEnvironment.settings
    ignoreList: AppEnvironment.ignoreList
    healthViewModel: AppEnvironment.healthDashboard
    notificationDelivery: AppEnvironment.notificationDelivery
    onboarding: AppEnvironment.onboarding
    spaceChangeHistory: AppEnvironment.spaceChangeHistory
    services: AppEnvironment.createSettingsPageServices(page)
}
