import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The outcome of the last plan export: a symbol and colour by kind ("success", "cancelled",
// "failure") and the message, read as one element.
RowLayout {
    id: root
    property string kind
    property string message
    readonly property string symbol: kind === "success" ? "checkmark.circle.fill"
                                   : kind === "cancelled" ? "xmark.circle" : "exclamationmark.triangle.fill"
    readonly property color tone: kind === "success" ? AppTheme.healthy
                                : kind === "cancelled" ? AppTheme.secondaryText : AppTheme.warning

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: message

    SymbolImage {
        objectName: "exportFeedbackSymbol"
        Layout.alignment: Qt.AlignTop
        name: root.symbol
        size: TextStyle.caption + 3
        color: root.tone
    }
    Text {
        objectName: "exportFeedbackMessage"
        Layout.fillWidth: true
        text: root.message
        textFormat: Text.PlainText
        color: root.tone
        font.pixelSize: TextStyle.caption
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }
}
