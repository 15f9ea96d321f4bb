import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A number tile of the progress cards: symbol, caption and a value that rolls upward when it changes.
Rectangle {
    id: root
    property string title
    property string value
    property string symbol

    Layout.fillWidth: true
    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 32
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value
    AccessibleElement.combined: true

    RowLayout {
        id: row
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8
        SymbolImage {
            name: root.symbol
            size: 18
            color: AppTheme.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                elide: Text.ElideRight
            }
            NumericTransitionText {
                objectName: "scanMetricValue"
                Layout.fillWidth: true
                text: root.value
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
            }
        }
    }
}
