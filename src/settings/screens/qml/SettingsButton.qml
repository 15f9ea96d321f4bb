import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style

// A push button of the settings screens: `look` is "bordered", "borderless" or "prominent" (filled
// with `tint`, the accent colour unless given, while it is enabled). Assistive technology reads `accessibleName`, then the
// value and the hint; the help text shows as a tooltip.
Button {
    id: control
    property string look: "bordered"
    property string symbol
    property string accessibleName: text
    property string accessibleValue
    property string accessibleHint
    property string help
    property color tint: AppTheme.accent
    readonly property bool prominent: look === "prominent"
    // Disabled, a prominent button wears the plain plate like a bordered one.
    readonly property bool filled: prominent && enabled

    implicitHeight: look === "borderless" ? label.implicitHeight + 8 : 30
    // The label's baseline, so that a row aligned on baselines lines the button's words up with its
    // neighbours' text.
    baselineOffset: contentItem.y + label.y + label.baselineOffset
    leftPadding: look === "borderless" ? 4 : 12
    rightPadding: leftPadding
    font.pixelSize: 12
    font.weight: prominent ? Font.DemiBold : Font.Normal
    opacity: enabled ? 1 : AppTheme.disabledOpacity
    focusPolicy: Qt.TabFocus
    Accessible.name: accessibleName
    Accessible.description: [accessibleValue, accessibleHint].filter(part => part !== "").join("，")

    HelpTip { text: control.help }
    FocusRing { radius: 10 }

    contentItem: RowLayout {
        spacing: 5
        SymbolImage {
            name: control.symbol
            size: 14
            visible: control.symbol !== ""
            color: control.filled ? AppTheme.obsidian : control.tint
        }
        Text {
            id: label
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.filled ? AppTheme.obsidian
                 : control.look === "borderless" ? (control.hovered ? AppTheme.primaryText : AppTheme.accent)
                 : AppTheme.primaryText
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        visible: control.look !== "borderless"
        radius: 8
        color: control.filled ? (control.down ? Qt.darker(control.tint, 1.15) : control.tint)
                              : (control.down ? AppTheme.buttonPlatePressed : AppTheme.buttonPlate)
        border.width: control.filled ? 0 : 1
        border.color: Qt.rgba(1, 1, 1, control.hovered ? 0.28 : 0.16)
    }
}
