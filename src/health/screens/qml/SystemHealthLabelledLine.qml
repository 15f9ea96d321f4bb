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

    spacing: 2

    Text {
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        Layout.fillWidth: true
    }
    Text {
        objectName: "lineValue"
        text: root.value
        textFormat: root.styled ? Text.StyledText : Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
