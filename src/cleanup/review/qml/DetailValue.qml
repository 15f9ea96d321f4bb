import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A short labelled value on one line: the label in a column of 108 points, the value selectable.
// Assistive technology reads the pair as one element named by the label and the value.
RowLayout {
    id: root
    property string label
    property string value

    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value
    AccessibleElement.combined: true
    Layout.fillWidth: true
    spacing: 16
    Text {
        Layout.preferredWidth: 108
        Layout.alignment: Qt.AlignTop
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        topPadding: 1
    }
    SelectableText {
        Layout.fillWidth: true
        text: root.value
        font.pixelSize: TextStyle.callout
    }
}
