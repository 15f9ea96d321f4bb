import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A caption title over its value, which wraps and can be selected; read as one element.
ColumnLayout {
    id: root
    property string title
    property string value
    property bool monospaced: false

    Layout.fillWidth: true
    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    Text {
        Layout.fillWidth: true
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        Accessible.ignored: true
    }
    SelectableText {
        Layout.fillWidth: true
        text: root.value
        font.family: root.monospaced ? TextStyle.monospaceFamily : Qt.application.font.family
        font.pixelSize: root.monospaced ? TextStyle.caption : TextStyle.callout
        Accessible.ignored: true
    }
}
