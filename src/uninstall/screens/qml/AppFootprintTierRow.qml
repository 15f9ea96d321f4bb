import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One tier of the footprint panel: symbol, title, an optional count line and an optional byte
// count, read by assistive technology as one element with the tier's value. `row` is one entry of
// AppFootprintPanelTexts.panel().tierRows.
RowLayout {
    id: root
    property var row

    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: row.title
    Accessible.description: row.accessibilityValue

    SymbolImage {
        Layout.alignment: Qt.AlignTop
        name: root.row.symbol
        size: TextStyle.callout + 4
        color: AppTheme.indigo
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: root.row.title
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Text {
            objectName: "footprintTierCount"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.row.countText
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
    Text {
        objectName: "footprintTierValue"
        Layout.alignment: Qt.AlignTop
        visible: text !== ""
        text: root.row.value
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.callout
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}
