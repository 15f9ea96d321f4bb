import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One leftover of the selected application with its tick box. The row keeps no state: the box shows
// `isSelected` and a click only calls `selectionAction` with the wanted value; the owner decides.
// `residue` is UninstallItemRowText::residueRow(). Assistive technology reads the row as one group
// named by the leftover's kind, with why it matched, its path and its size; its tick box and button
// stay controls of their own inside it.
UninstallOutlinedBox {
    id: root
    property var residue: ({})
    property bool isSelected: false
    property var selectionAction: function(selected) {}
    property var evidenceAction: function() {}

    Accessible.role: Accessible.Grouping
    Accessible.name: residue.kindName ?? ""
    Accessible.description: [residue.matchReason ?? "", residue.path ?? "", residue.sizeText ?? ""].join("，")
    AccessibleElement.combined: true

    implicitWidth: row.implicitWidth + 2 * inset
    implicitHeight: row.implicitHeight + 2 * inset

    RowLayout {
        id: row
        x: root.inset
        y: root.inset
        width: root.width - 2 * root.inset
        spacing: 8

        TickBox {
            objectName: "residueTickBox"
            Layout.alignment: Qt.AlignTop
            checkState: root.isSelected ? Qt.Checked : Qt.Unchecked
            Accessible.name: root.residue.tickLabel ?? ""
            Accessible.description: qsTr("默认不选；勾选后会在确认卸载且执行复验通过时随应用本体移到废纸篓")
            onClicked: root.selectionAction(!root.isSelected)
        }
        SymbolImage {
            objectName: "residueKindSymbol"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 22
            name: root.residue.symbol ?? ""
            color: AppTheme.warning
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 3
            RowLayout {
                spacing: 6
                Text {
                    text: root.residue.kindName ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.body
                    font.weight: Font.Medium
                }
                Text {
                    Layout.fillWidth: true
                    text: root.residue.matchReason ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppTheme.healthy
                    font.pixelSize: TextStyle.caption2
                    font.weight: Font.DemiBold
                }
            }
            SelectableText {
                objectName: "residuePath"
                Layout.fillWidth: true
                text: root.residue.path ?? ""
                color: AppTheme.secondaryText
                font.family: TextStyle.monospaceFamily
                font.pixelSize: TextStyle.caption
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: 8
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignRight
                text: root.residue.sizeText ?? ""
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
            }
            SymbolButton {
                objectName: "residueEvidenceButton"
                Layout.alignment: Qt.AlignRight
                implicitHeight: 28
                leftPadding: 10
                rightPadding: 10
                font.pixelSize: TextStyle.callout
                text: qsTr("查看证据")
                symbol: "doc.text.magnifyingglass"
                Accessible.name: root.residue.evidenceLabel ?? ""
                Accessible.description: qsTr("只读查看，不改变卸载选择")
                onClicked: root.evidenceAction()
                HelpTip { text: qsTr("查看此残留的扫描证据；不会改变勾选状态") }
            }
        }
    }
}
