import QtQuick
import QtQuick.Layouts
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
            elide: Text.ElideRight
            Layout.fillWidth: true
            Accessible.ignored: true
        }
        Text {
            text: root.row.detail ?? ""
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            elide: Text.ElideRight
            Layout.fillWidth: true
            Accessible.ignored: true
        }
    }

    ToggleSwitch {
        objectName: "reminderSwitch"
        isOn: root.isOn
        Layout.alignment: Qt.AlignVCenter
        Accessible.name: root.row.accessibleName ?? ""
        // The condition shown under the title, the state, then the hint.
        Accessible.description: AccessibleText.joined([root.row.detail ?? "",
                                                       root.presenter ? root.presenter.switchAccessibleValue(root.isOn) : "",
                                                       root.row.accessibleHint ?? ""])
        onFlipped: on => root.toggled(on)
    }
}
