import QtQuick
import Mirelune.App
import Mirelune.Settings

// The settings section of the main window: a new settings page each time the section is shown, with
// a permission model and services of its own, over the app-wide models. Loaded by address the first
// time the section is shown. Brings the ignore list into view when that was asked for.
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

    // "管理忽略列表" elsewhere asks for this section with the ignore list in view.
    function followIgnoreListRequest() {
        if (AppEnvironment.navigation && AppEnvironment.navigation.takeIgnoreListRequest())
            Qt.callLater(page.bringIgnoreListIntoView)
    }
    Component.onCompleted: followIgnoreListRequest()
    Connections {
        target: AppEnvironment.navigation
        function onRequestRevisionChanged() { page.followIgnoreListRequest() }
    }
}
