import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// States one safety rule, always in the healthy colour.
Rectangle {
    id: root
    property string title
    property string message
    property string symbol

    radius: 18
    color: Qt.alpha(AppTheme.healthy, 0.09)
    border.width: 1
    border.color: Qt.alpha(AppTheme.healthy, 0.3)
    implicitWidth: row.implicitWidth + 48
    implicitHeight: row.implicitHeight + 48
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + message

    RowLayout {
        id: row
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: root.symbol
            size: TextStyle.title3 + 4
            color: AppTheme.healthy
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
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                text: root.message
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.body
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
