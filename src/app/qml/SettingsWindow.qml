import QtQuick
import Mirelune.Style
import Mirelune.App

// The settings window. Escape closes it.
Window {
    id: window
    title: qsTr("设置")
    color: AppTheme.obsidian
    width: 720
    height: 560
    minimumWidth: 560
    minimumHeight: 420

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: window.close()
    }

    AuroraBackground { anchors.fill: parent }
    PlaceholderPage {
        anchors.fill: parent
        title: qsTr("设置")
    }
}
