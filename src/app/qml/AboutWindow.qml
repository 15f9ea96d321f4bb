import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.App

// The About window, sized exactly to its content.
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

    PlaceholderPage {
        id: content
        implicitWidth: 520
        implicitHeight: 200
        anchors.fill: parent
        title: qsTr("关于 Mire Lune")
    }
}
