import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A setting that is on or off: its title and a switch that shows `isOn`. Flipping the switch reports
// `flipped`; the owner writes the value, and a refused write leaves the switch showing `isOn`. While
// `refusal` holds the owner's reason for refusing, it stands under the row and the switch reads it as
// its description.
ColumnLayout {
    id: row
    property string title
    property bool isOn: false
    property string accessibleHint
    property string refusal
    readonly property alias control: toggle
    signal flipped(bool on)

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.primaryText
            font.pixelSize: 13
            Accessible.ignored: true
        }
        ToggleSwitch {
            id: toggle
            objectName: row.objectName + "Switch"
            isOn: row.isOn
            Layout.alignment: Qt.AlignVCenter
            Accessible.name: row.title
            Accessible.description: [row.accessibleHint, row.refusal].filter(part => part !== "").join("，")
            onFlipped: on => row.flipped(on)
        }
    }
    Text {
        objectName: row.objectName + "Refusal"
        Layout.fillWidth: true
        visible: row.refusal !== ""
        text: row.refusal
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.warning
        font.pixelSize: 11
        Accessible.ignored: true
    }
}
