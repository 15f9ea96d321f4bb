import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A placeholder that fills its column: a symbol, a title and a short description.
Item {
    id: root
    property string title
    property string symbol
    property string description

    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + description

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        spacing: 8
        SymbolImage {
            Layout.alignment: Qt.AlignHCenter
            name: root.symbol
            size: 40
            color: AppTheme.tertiaryText
        }
        Text {
            objectName: "emptyStateTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.title3
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
        Text {
            objectName: "emptyStateDescription"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
            Accessible.ignored: true
        }
    }
}
