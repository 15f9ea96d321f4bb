import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One label and value line of the history detail; the value verbatim and selectable.
RowLayout {
    id: root
    property string title
    property string value
    property bool monospaced: false

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value
    AccessibleElement.combined: true

    Text {
        objectName: "historyTitle"
        Layout.preferredWidth: 104
        Layout.minimumWidth: 104
        Layout.maximumWidth: 104
        Layout.alignment: Qt.AlignTop
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        wrapMode: Text.Wrap
    }
    SelectableText {
        objectName: "historyValue"
        Layout.fillWidth: true
        text: root.value
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.caption
        font.family: root.monospaced ? TextStyle.monospaceFamily : Qt.application.font.family
    }
}
