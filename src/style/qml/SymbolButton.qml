import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style

// A large push button with a symbol before its title, bordered or, with `prominent`, filled with
// the accent colour while it is enabled. Its focus ring shows where the keyboard focus is.
Button {
    id: control
    property string symbol
    property bool prominent: false
    property color tint: AppTheme.accent
    // Disabled, a prominent button wears the plain plate like the others.
    readonly property bool filled: prominent && enabled

    implicitHeight: 36
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: TextStyle.body
    font.weight: Font.DemiBold
    opacity: enabled ? 1 : AppTheme.disabledOpacity
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 6
        SymbolImage {
            name: control.symbol
            size: 16
            visible: control.symbol !== ""
            color: control.filled ? AppTheme.obsidian : control.tint
        }
        Text {
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.filled ? AppTheme.obsidian : AppTheme.primaryText
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        radius: 9
        color: control.filled ? (control.down ? Qt.darker(control.tint, 1.15) : control.tint)
                              : (control.down ? AppTheme.buttonPlatePressed : AppTheme.buttonPlate)
        border.width: control.filled ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, control.hovered ? 0.28 : 0.16)
    }

    FocusRing { radius: 12 }
}
