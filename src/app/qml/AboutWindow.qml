import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.App

// The About window, sized exactly to its content. Escape closes it.
Window {
    id: window
    title: qsTr("关于 Mire Lune")
    color: AppTheme.obsidian
    width: content.implicitWidth
    height: content.implicitHeight
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: window.close()
    }

    PlaceholderPage {
        id: content
        implicitWidth: 520
        implicitHeight: 200
        anchors.fill: parent
        title: qsTr("关于 Mire Lune")
    }
}
