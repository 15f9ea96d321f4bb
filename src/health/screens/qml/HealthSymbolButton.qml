import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style

// A bordered push button of the health screens with a symbol before its title. Its focus ring shows
// where the keyboard focus is.
Button {
    id: control
    property string symbol
    property string hint
    property color textColor: AppTheme.primaryText

    implicitHeight: 32
    leftPadding: 14
    rightPadding: 14
    font.pixelSize: 13
    font.weight: Font.DemiBold
    opacity: enabled ? 1 : AppTheme.disabledOpacity
    Accessible.name: text
    Accessible.description: hint

    contentItem: RowLayout {
        spacing: 6
        SymbolImage {
            name: control.symbol
            size: 15
            visible: control.symbol !== ""
            color: AppTheme.accent
        }
        Text {
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.textColor
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        radius: 8
        color: control.down ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, control.hovered ? 0.28 : 0.16)
    }

    FocusRing { radius: 11 }
}
