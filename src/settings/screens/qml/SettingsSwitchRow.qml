import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A setting that is on or off: its title and a switch that shows `isOn`. Flipping the switch reports
// `flipped`; the owner writes the value, and a refused write leaves the switch showing `isOn`.
RowLayout {
    id: row
    property string title
    property bool isOn: false
    property string accessibleHint
    readonly property alias control: toggle
    signal flipped(bool on)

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
        Accessible.description: row.accessibleHint
        onFlipped: on => row.flipped(on)
    }
}
