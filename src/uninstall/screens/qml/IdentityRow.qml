import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One labelled value of the application's identity: a fixed-width caption title beside a
// monospaced, selectable value, read as one element.
RowLayout {
    id: root
    property string title
    property string value

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    Text {
        Layout.preferredWidth: 116
        Layout.alignment: Qt.AlignTop
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        Accessible.ignored: true
    }
    SelectableText {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: root.value
        font.family: TextStyle.monospaceFamily
        font.pixelSize: TextStyle.caption
        Accessible.ignored: true
    }
}
