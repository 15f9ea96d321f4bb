import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A labelled path or identifier, in full: monospaced, selectable and wrapped anywhere.
// Assistive technology reads the pair as one element named by the label and the value.
ColumnLayout {
    id: root
    property string label
    property string value

    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value
    AccessibleElement.combined: true
    Layout.fillWidth: true
    spacing: 4
    Text {
        text: root.label
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
    }
    SelectableText {
        Layout.fillWidth: true
        text: root.value
        wrapMode: TextEdit.WrapAnywhere
        font.family: TextStyle.monospaceFamily
        font.pixelSize: TextStyle.caption
    }
}
