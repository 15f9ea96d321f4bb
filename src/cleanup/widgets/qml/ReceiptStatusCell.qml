import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One cell of the receipt's status grid: symbol, status title and the number of items with it.
// `cell` is one entry of ExecutionReceiptPresenter.statusCells.
Rectangle {
    id: root
    property var cell: ({})
    readonly property color tint: AppTheme[cell.tone ?? "secondaryText"]

    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20
    Accessible.role: Accessible.StaticText
    Accessible.name: cell.accessibleName ?? ""

    RowLayout {
        id: row
        x: 16
        y: 10
        width: root.width - 32
        spacing: 8
        SymbolImage {
            name: root.cell.symbol ?? ""
            size: TextStyle.body + 2
            color: root.tint
        }
        Text {
            text: root.cell.title ?? ""
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            Accessible.ignored: true
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 4
        }
        Text {
            objectName: "receiptStatusCount"
            text: root.cell.countText ?? ""
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.body
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
}
