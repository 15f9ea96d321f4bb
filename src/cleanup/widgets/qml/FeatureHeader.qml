import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The head of a page: a symbol tile, the eyebrow in capitals, the title and the description.
RowLayout {
    id: root
    property string eyebrow
    property string title
    property string description
    property string symbol
    property color tint: AppTheme.accent

    spacing: 24
    Accessible.role: Accessible.Grouping
    Accessible.name: eyebrowText.text + " " + title + " " + description

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 64
        Layout.preferredHeight: 64
        radius: 18
        color: Qt.alpha(root.tint, 0.12)
        Accessible.ignored: true
        SymbolImage {
            anchors.centerIn: parent
            name: root.symbol
            size: 34
            color: root.tint
            font.weight: Font.DemiBold
        }
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 8
        Text {
            id: eyebrowText
            objectName: "featureHeaderEyebrow"
            Layout.fillWidth: true
            text: CleanupWidgetTexts.eyebrowText(root.eyebrow)
            textFormat: Text.PlainText
            color: root.tint
            font.pixelSize: TextStyle.caption
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.largeTitle
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: root.description
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.body
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
}
