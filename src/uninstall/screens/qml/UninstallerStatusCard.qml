import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Shown instead of the application browser when the application scan was cancelled or failed:
// symbol, title and message (selectable) with one action. Every text arrives worded and is shown as
// it is; the button emits `action`.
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
            size: TextStyle.title2
            color: root.tint
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                objectName: "uninstallerStatusTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title2
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            SelectableText {
                objectName: "uninstallerStatusMessage"
                Layout.fillWidth: true
                text: root.message
                color: AppTheme.secondaryText
            }
        }
    }

    SymbolButton {
        objectName: "uninstallerStatusAction"
        prominent: true
        text: root.actionTitle
        symbol: "arrow.clockwise"
        onClicked: root.action()
    }
}
