import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Reports a cancelled or failed scan with one way forward. Draws no background of its own.
ColumnLayout {
    id: root
    property string title
    property string message
    property string symbol
    property color tint: AppTheme.warning
    property string actionTitle
    signal action()

    spacing: 24

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: root.symbol
            size: TextStyle.title2 + 4
            color: root.tint
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title2
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            SelectableText {
                objectName: "scanStatusMessage"
                Layout.fillWidth: true
                text: root.message
                color: AppTheme.secondaryText
            }
        }
    }

    SymbolButton {
        objectName: "scanStatusAction"
        text: root.actionTitle
        symbol: "arrow.clockwise"
        prominent: true
        onClicked: root.action()
    }
}
