import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.Health

// A plain text button of the menu-bar panel; `filled` draws it on the accent-coloured plate.
Button {
    id: control
    property color textColor: AppTheme.accent
    property bool filled: false
    property string hint

    flat: true
    padding: 0
    leftPadding: filled ? 15 : 0
    rightPadding: filled ? 15 : 0
    implicitHeight: filled ? 34 : contentItem.implicitHeight
    font.pixelSize: 12
    font.weight: Font.DemiBold
    Accessible.name: text
    Accessible.description: hint

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.textColor
        opacity: control.pressed ? 0.7 : 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {
        Rectangle {
            visible: control.filled
            x: 0
            y: 5
            width: parent.width
            height: parent.height
            radius: 10
            color: Qt.alpha(AppTheme.accent, 0.18)
        }
        Rectangle {
            anchors.fill: parent
            visible: control.filled
            radius: 10
            color: AppTheme.accent
        }
        FocusRing { control: control }
    }
}
