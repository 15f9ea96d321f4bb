import QtQuick
import QtQuick.Controls.Basic
import Mirelune.App

// The main window: the root view over the app-wide models, with the application menu.
ApplicationWindow {
    id: window
    title: qsTr("Mire Lune")
    width: 1180
    height: 760
    minimumWidth: rootView.minimumContentWidth
    minimumHeight: rootView.minimumContentHeight
    color: "#070916"

    menuBar: MenuBar {
        Menu {
            title: qsTr("Mire Lune")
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
        anchors.fill: parent
        navigation: AppEnvironment.navigation
        brandMarkUrl: AppEnvironment.brandMarkUrl
    }
}
