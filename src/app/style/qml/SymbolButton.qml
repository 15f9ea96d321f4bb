import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style

// A large push button with a symbol before its title, bordered or, with `prominent`, filled with
// the accent colour. Its focus ring shows where the keyboard focus is.
Button {
    id: control
    property string symbol
    property bool prominent: false
    property color tint: AppTheme.accent

    implicitHeight: 36
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: TextStyle.body
    font.weight: Font.DemiBold
    opacity: enabled ? 1 : 0.45
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 6
        SymbolImage {
            name: control.symbol
            size: 16
            visible: control.symbol !== ""
            color: control.prominent ? AppTheme.obsidian : control.tint
        }
        Text {
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.prominent ? AppTheme.obsidian : AppTheme.primaryText
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        radius: 9
        color: control.prominent ? (control.down ? Qt.darker(control.tint, 1.15) : control.tint)
                                 : (control.down ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.08))
        border.width: control.prominent ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, control.hovered ? 0.28 : 0.16)
    }

    FocusRing { radius: 12 }
}
