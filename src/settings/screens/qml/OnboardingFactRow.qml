import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A row of the first-run guide: a symbol in the accent colour, a title over a wrapping detail. Given
// `accessibleLabel`, the row is read as one element with the detail as its value (a safety
// principle); without it, the row itself is not an element and its texts are read one by one (a fact
// of the permission summary).
RowLayout {
    id: row
    property string symbol
    property real symbolSize: 16
    property string title
    property string detail
    property string accessibleLabel

    spacing: 16
    Accessible.role: Accessible.StaticText
    Accessible.ignored: accessibleLabel === ""
    Accessible.name: accessibleLabel
    Accessible.description: accessibleLabel !== "" ? detail : ""
    AccessibleElement.combined: accessibleLabel !== ""

    SymbolImage {
        Layout.preferredWidth: 28
        Layout.alignment: Qt.AlignTop
        name: row.symbol
        size: row.symbolSize
        color: AppTheme.accent
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.primaryText
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: 12
        }
    }
}
