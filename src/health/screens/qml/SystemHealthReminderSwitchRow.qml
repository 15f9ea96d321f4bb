import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Mirelune.Style
import Mirelune.Health

// One reminder kind of the reminder settings: its title over its condition, and a switch that shows
// the stored preference (`enabled`), never its own position: flipping it reports `toggled` and the
// switch follows the preference again, so a reminder held at the permission gate springs back to
// off. `row` is one map of SystemHealthReminderSettingsPresenter.kindRows.
RowLayout {
    id: root
    property var row: ({})
    property bool isOn: false
    property SystemHealthReminderSettingsPresenter presenter

    signal toggled(bool on)

    spacing: 12

    ColumnLayout {
        spacing: 2
        Layout.fillWidth: true
        Text {
            text: root.row.title ?? ""
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 12
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.ignored: true
        }
        Text {
            text: root.row.detail ?? ""
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.ignored: true
        }
    }

    Switch {
        id: control
        objectName: "reminderSwitch"
        checked: root.isOn
        padding: 0
        implicitWidth: 40
        implicitHeight: 22
        // The row's own texts label the switch; it shows none of its own.
        contentItem: Item {}
        indicator: Rectangle {
            width: 40
            height: 22
            radius: 11
            color: control.checked ? AppTheme.accent : Qt.rgba(1, 1, 1, 0.16)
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
        Layout.alignment: Qt.AlignVCenter
        Accessible.name: root.row.accessibleName ?? ""
        // The state, then the hint.
        Accessible.description: (root.presenter ? root.presenter.switchAccessibleValue(root.isOn) : "") + "，"
                                + (root.row.accessibleHint ?? "")
        onToggled: {
            const on = checked
            checked = Qt.binding(() => root.isOn)
            root.toggled(on)
        }
        FocusRing { radius: 14 }
    }
}
