import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.Health

// A plain text button of the menu-bar panel; `filled` draws it on the accent-coloured plate while it
// is enabled. Disabled, it is dimmed and a filled one stands on the plain plate.
Button {
    id: control
    property color textColor: AppTheme.accent
    property bool filled: false
    property string hint
    readonly property bool accentPlate: filled && enabled

    flat: true
    padding: 0
    leftPadding: filled ? 15 : 0
    rightPadding: filled ? 15 : 0
    implicitHeight: filled ? 34 : contentItem.implicitHeight
    font.pixelSize: 12
    font.weight: Font.DemiBold
    opacity: enabled ? 1 : AppTheme.disabledOpacity
    Accessible.name: text
    Accessible.description: hint

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.filled && !control.enabled ? AppTheme.primaryText : control.textColor
        opacity: control.pressed ? 0.7 : 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {
        Rectangle {
            visible: control.accentPlate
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
            color: control.accentPlate ? AppTheme.accent : AppTheme.buttonPlate
        }
        FocusRing { control: control }
    }
}
