import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One line of the receipt metadata: a caption in a 92-point column and a selectable value.
RowLayout {
    id: root
    property string title
    property string value
    property bool monospaced: false

    spacing: 16
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    Text {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 92
        Layout.maximumWidth: 92
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
    SelectableText {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        text: root.value
        font.pixelSize: TextStyle.caption
        font.family: root.monospaced ? TextStyle.monospaceFamily : Qt.application.font.family
        Accessible.ignored: true
    }
}
