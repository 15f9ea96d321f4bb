import QtQuick
import Mirelune.Style
import Mirelune.App
import Mirelune.Health

// The tray panel: a frameless window holding the menu-bar panel, closed when it loses focus or on
// Escape. The panel asks for a section; this window then brings the main window forward, or builds
// a new one. Assistive technology reads the window by the application's name.
Window {
    id: panel
    objectName: "menuBarPanelWindow"
    title: qsTr("Mire Lune")
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 452
    height: 760
    color: "transparent"

    onActiveChanged: if (!active) close()
    // Each opening starts the keyboard from the top of the panel: the control focused last time
    // gives its focus up.
    property Item lastFocused: null
    onActiveFocusItemChanged: if (activeFocusItem && activeFocusItem !== contentItem) lastFocused = activeFocusItem
    onVisibleChanged: {
        if (visible && lastFocused)
            lastFocused.focus = false
    }

    Shortcut {
        sequence: "Escape"
        onActivated: panel.close()
    }
    InitialFocus { window: panel }

    Rectangle {
        anchors.fill: parent
        radius: 26
        color: AppTheme.obsidian
        clip: true
        MenuBarPanelView {
            objectName: "menuBarPanelView"
            anchors.fill: parent
            viewModel: AppEnvironment.healthDashboard
            settings: AppEnvironment.settings
            navigation: AppEnvironment.navigation
            brandMarkSource: AppEnvironment.brandMarkUrl
            shown: panel.visible
            onMainWindowRequested: AppEnvironment.openWindow("main")
        }
    }
}
