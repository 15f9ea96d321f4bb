import QtQuick
import Mirelune.Style
import Mirelune.Space

// A small capsule naming a condition of a row ("不可读", "硬链接共享"); `tint` fills it faintly.
Rectangle {
    id: badge
    property alias text: label.text
    property color tint: AppTheme.warning
    property real fillOpacity: 0.16

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: Qt.alpha(tint, fillOpacity)

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: 10
        font.weight: Font.DemiBold
    }
}
