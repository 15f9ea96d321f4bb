import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One read-only background item of the selected application. It has no tick box: it never enters
// the plan on its own. `item` is UninstallItemRowText::associationRow().
UninstallOutlinedBox {
    id: root
    property var item: ({})
    property var evidenceAction: function() {}

    implicitWidth: row.implicitWidth + 2 * inset
    implicitHeight: row.implicitHeight + 2 * inset

    RowLayout {
        id: row
        x: root.inset
        y: root.inset
        width: root.width - 2 * root.inset
        spacing: 8

        SymbolImage {
            objectName: "associationKindSymbol"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 22
            name: root.item.symbol ?? ""
            color: AppTheme.accent
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 6
                Text {
                    text: root.item.kindName ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.body
                    font.weight: Font.Medium
                }
                Text {
                    objectName: "associationPlacement"
                    text: root.item.placement ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme[root.item.placementTone ?? "accent"]
                    font.pixelSize: TextStyle.caption2
                    font.weight: Font.DemiBold
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.item.relationship ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
            }
            SelectableText {
                objectName: "associationPath"
                Layout.fillWidth: true
                text: root.item.path ?? ""
                color: AppTheme.secondaryText
                font.family: TextStyle.monospaceFamily
                font.pixelSize: TextStyle.caption
            }
        }
        SymbolButton {
            objectName: "associationEvidenceButton"
            Layout.alignment: Qt.AlignTop
            Layout.leftMargin: 8
            implicitHeight: 28
            leftPadding: 10
            rightPadding: 10
            font.pixelSize: TextStyle.callout
            text: qsTr("查看证据")
            symbol: "doc.text.magnifyingglass"
            Accessible.name: root.item.evidenceLabel ?? ""
            Accessible.description: qsTr("只读查看；该项目没有复选框，也不会加入卸载执行清单")
            onClicked: root.evidenceAction()
            HelpTip { text: qsTr("查看此只读关联项目的扫描证据") }
        }
    }
}
