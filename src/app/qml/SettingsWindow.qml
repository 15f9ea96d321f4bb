import QtQuick
import Mirelune.Style
import Mirelune.App

// The settings window.
Window {
    title: qsTr("设置")
    color: AppTheme.obsidian
    width: 720
    height: 560
    minimumWidth: 560
    minimumHeight: 420

    AuroraBackground { anchors.fill: parent }
    PlaceholderPage {
        anchors.fill: parent
        title: qsTr("设置")
    }
}
