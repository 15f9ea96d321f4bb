import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One labelled value of the evidence sheet's identity section.
RowLayout {
    id: root
    property string title
    property string value

    spacing: 12
    Text {
        Layout.preferredWidth: 120
        text: root.title
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.callout
    }
    SelectableText {
        Layout.fillWidth: true
        text: root.value
    }
}
