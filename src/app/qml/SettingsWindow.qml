import QtQuick
import Mirelune.Style
import Mirelune.App
import Mirelune.Settings

// The settings window: a settings page of its own over the app-wide models, with its own permission
// model and services. Escape closes it; an open dialog of the page takes Escape first.
Window {
    id: window
    title: qsTr("设置")
    color: AppTheme.obsidian
    width: 760
    height: 680
    minimumWidth: 620
    minimumHeight: 600

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: window.close()
    }
    InitialFocus { window: window }
    // When the control the keyboard was on goes away (a withdrawn ignore rule's row), the focus goes
    // to the page's control nearest to where it was.
    FocusKeeper {
        window: window
        area: page
        onNothingNear: FocusPlacement.placeFocusIn(window.contentItem, Qt.TabFocusReason)
    }

    SettingsView {
        id: page
        anchors.fill: parent
        embedded: false
        settings: AppEnvironment.settings
        ignoreList: AppEnvironment.ignoreList
        healthViewModel: AppEnvironment.healthDashboard
        notificationDelivery: AppEnvironment.notificationDelivery
        onboarding: AppEnvironment.onboarding
        spaceChangeHistory: AppEnvironment.spaceChangeHistory
        services: AppEnvironment.createSettingsPageServices(page)
        // The guide is shown over the main window: open it (again, when it was closed to the tray)
        // and raise it above this one before the guide appears.
        onGuideHostWanted: AppEnvironment.openWindow("main")
    }
}
