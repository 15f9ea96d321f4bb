import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One planned item's outcome: status, position and category, estimated and actual bytes, the path,
// the executor's reason and its code. `item` is one entry of ExecutionReceiptPresenter.items.
Rectangle {
    id: root
    property var item: ({})
    readonly property color tint: AppTheme[item.tone ?? "secondaryText"]

    Layout.fillWidth: true
    radius: 11
    color: AppTheme.recessedSurface
    border.width: 1
    border.color: Qt.alpha(tint, 0.35)
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32
    Accessible.role: Accessible.StaticText
    Accessible.name: item.accessibleName ?? ""

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            SymbolImage {
                name: root.item.symbol ?? ""
                size: TextStyle.body + 2
                color: root.tint
            }
            Text {
                text: root.item.statusTitle ?? ""
                textFormat: Text.PlainText
                color: root.tint
                font.pixelSize: TextStyle.body
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                text: root.item.positionText ?? ""
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                text: root.item.estimatedText ?? ""
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.caption
                Accessible.ignored: true
            }
            Text {
                text: root.item.actualText ?? ""
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
        }
        SelectableText {
            objectName: "receiptItemPath"
            Layout.fillWidth: true
            text: root.item.path ?? ""
            color: AppTheme.secondaryText
            font.family: TextStyle.monospaceFamily
            font.pixelSize: TextStyle.caption
            Accessible.ignored: true
        }
        Text {
            Layout.fillWidth: true
            text: root.item.reasonText ?? ""
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        SelectableText {
            Layout.fillWidth: true
            text: root.item.reasonCode ?? ""
            color: AppTheme.secondaryText
            font.family: TextStyle.monospaceFamily
            font.pixelSize: TextStyle.caption2
            Accessible.ignored: true
        }
    }
}
