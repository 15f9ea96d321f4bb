import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// What a space-analysis card shows instead of numbers: a symbol, a title and a sentence, read as one
// element.
RowLayout {
    id: block
    property string symbol
    property string title
    property string body

    objectName: "guidance"
    Layout.fillWidth: true
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: title
    Accessible.description: body

    SymbolImage {
        name: block.symbol
        color: AppTheme.accent
        Layout.alignment: Qt.AlignTop
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            objectName: "guidanceTitle"
            Layout.fillWidth: true
            text: block.title
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Text {
            objectName: "guidanceBody"
            Layout.fillWidth: true
            text: block.body
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }
}
