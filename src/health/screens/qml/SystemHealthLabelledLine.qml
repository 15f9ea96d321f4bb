import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A titled line of an evidence card: the title in semibold caption over the value, wrapping as far as
// it needs. `styled` shows the value as styled text; its producer has escaped it.
ColumnLayout {
    id: root
    property string title
    property string value
    property bool styled: false
    // The value as assistive technology reads it: without the styling of a styled value.
    property string plainValue: value

    spacing: 2

    Text {
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "lineValue"
        text: root.value
        textFormat: root.styled ? Text.StyledText : Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: root.plainValue
    }
}
