import QtQuick
import QtQuick.Controls.Basic
import Mirelune.Style

// An on/off switch that always shows `isOn`, never its own position: flipping it reports `flipped`
// with the position asked for and then follows `isOn` again, so a change its owner refuses springs
// back. It draws no text of its own; its row labels it.
Switch {
    id: control
    property bool isOn: false
    signal flipped(bool on)

    checked: isOn
    padding: 0
    implicitWidth: 40
    implicitHeight: 22
    contentItem: Item {}
    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 40
        height: 22
        radius: 11
        color: control.checked ? AppTheme.accent : Qt.rgba(1, 1, 1, 0.16)
        opacity: control.enabled ? 1 : AppTheme.disabledOpacity
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, control.hovered ? 0.3 : 0.18)
        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            y: 3
            width: 16
            height: 16
            radius: 8
            color: control.checked ? AppTheme.obsidian : AppTheme.primaryText
            Behavior on x {
                NumberAnimation { duration: AppTheme.motionDuration("hover"); easing.type: AppTheme.motionEasing("hover") }
            }
        }
    }
    onToggled: {
        const on = checked
        checked = Qt.binding(() => control.isOn)
        control.flipped(on)
    }
    FocusRing { radius: 14 }
}
