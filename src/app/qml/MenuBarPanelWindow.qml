import QtQuick
import Mirelune.Style
import Mirelune.App

// The tray panel: a frameless window that closes when it loses focus.
Window {
    id: panel
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 360
    height: 480
    color: "transparent"

    onActiveChanged: if (!active) close()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppTheme.obsidian
        clip: true
        AuroraBackground { anchors.fill: parent }
        PlaceholderPage {
            anchors.fill: parent
            title: qsTr("Mire Lune")
        }
    }
}
