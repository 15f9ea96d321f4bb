import QtQuick
import QtQuick.Controls.Basic
import Mirelune.App
import Mirelune.Style

// The main window: the root view over the app-wide models, with the application menu.
ApplicationWindow {
    id: window
    title: qsTr("Mire Lune")
    width: 1180
    height: 760
    minimumWidth: rootView.minimumContentWidth
    // The menu bar comes on top of the root view's own minimum.
    minimumHeight: rootView.minimumContentHeight + (menuBar ? menuBar.implicitHeight : 0)
    color: "#070916"
    // A dark palette for the menu bar and the controls that draw from it.
    palette.window: "#0b0d1c"
    palette.windowText: "white"
    palette.button: "#0b0d1c"
    palette.buttonText: "white"
    palette.base: "#14162a"
    palette.text: "white"
    palette.mid: "#24264a"
    palette.light: "#1c1e38"
    palette.dark: "#05060f"
    palette.highlight: Qt.rgba(0.44, 0.91, 0.95, 0.35)
    palette.highlightedText: "white"

    menuBar: ApplicationMenuBar {
        menu: Menu {
            title: qsTr("Mire Lune")
            // The item the keyboard is on shows the style kit's ring, as every control does: the
            // menu's own highlight barely stands out from the dark palette.
            delegate: MenuItem {
                id: menuItem
                FocusRing { control: menuItem }
            }
            Action {
                text: qsTr("关于 Mire Lune")
                onTriggered: AppEnvironment.openWindow("about")
            }
            Action {
                text: qsTr("设置…")
                shortcut: "Ctrl+,"
                onTriggered: AppEnvironment.openWindow("settings")
            }
            MenuSeparator {}
            Action {
                text: qsTr("退出 Mire Lune")
                shortcut: "Ctrl+Q"
                onTriggered: AppEnvironment.quit()
            }
        }
    }

    RootView {
        id: rootView
        objectName: "rootView"
        anchors.fill: parent
        navigation: AppEnvironment.navigation
        brandMarkUrl: AppEnvironment.brandMarkUrl
        operationHistoryComponent: AppEnvironment.operationHistory ? historyPage : null
        sectionComponents: ({ overview: overviewSection, cleanup: cleanupSection, uninstaller: uninstallerSection,
                             settings: settingsSection })
        onboarding: AppEnvironment.onboarding
    }

    // The pages of the detail area load their files, and the modules those import, when they are
    // first shown; the first frame needs none of them.
    // The overview is the section shown at launch: its page starts compiling once the first frame
    // is on screen, off the UI thread, so it neither delays that frame nor adds to its memory.
    Component {
        id: overviewSection
        Loader {
            source: AppEnvironment.firstFrameShown ? Qt.resolvedUrl("OverviewSection.qml") : ""
            asynchronous: true
        }
    }
    Component {
        id: cleanupSection
        Loader { source: Qt.resolvedUrl("CleanupSection.qml") }
    }
    Component {
        id: uninstallerSection
        Loader { source: Qt.resolvedUrl("UninstallerSection.qml") }
    }
    Component {
        id: settingsSection
        Loader { source: Qt.resolvedUrl("SettingsSection.qml") }
    }
    Component {
        id: historyPage
        Loader { source: Qt.resolvedUrl("OperationHistoryPage.qml") }
    }
}
