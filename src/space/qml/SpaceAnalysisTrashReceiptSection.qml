import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// The receipt of the last manual move: the counts, the line that tells a stopped run, and one row
// per frozen file in plan order with its outcome, sentence, path and result code. "清除收据" only hides
// it; nothing on disk and no tick changes.
Rectangle {
    id: section
    required property SpaceAnalysisTrashPanelPresenter presenter

    objectName: "trashReceiptSection"
    radius: 11
    color: AppTheme.recessedSurface
    implicitHeight: column.implicitHeight + 32
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("执行收据")

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: section.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: qsTr("执行收据")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            // The receipt's summary line: read-only, and where the keyboard lands after a move.
            T.Label {
                objectName: "trashReceiptCounts"
                Layout.fillWidth: true
                activeFocusOnTab: true
                text: section.presenter.receiptCounts
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.focusable: true
                FocusRing { radius: 4 }
            }
            SpaceAnalysisTextButton {
                objectName: "trashClearReceiptButton"
                FocusSafety.actsAtOnce: true
                text: qsTr("清除收据")
                accessibleName: qsTr("清除执行收据")
                accessibleHint: qsTr("只清除界面上的收据显示")
                onClicked: section.presenter.clearReceipt()
            }
        }
        Text {
            objectName: "trashReceiptCancelled"
            visible: section.presenter.receiptCancelled
            Layout.fillWidth: true
            text: qsTr("本次执行已取消：以下为已发生的部分结果。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("执行已取消说明")
        }
        // One row per frozen file; the keyboard stops on each so that its outcome can be read.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Accessible.role: Accessible.List
            Accessible.name: qsTr("执行收据项目")
            Repeater {
                model: section.presenter.receiptRows
                delegate: T.ItemDelegate {
                    id: receiptRow
                    required property var modelData
                    required property int index
                    objectName: "trashReceiptRow" + index
                    Layout.fillWidth: true
                    implicitHeight: receiptLine.implicitHeight
                    padding: 0
                    focusPolicy: Qt.TabFocus
                    Accessible.role: Accessible.ListItem
                    Accessible.name: qsTr("收据项目 %1").arg(modelData.displayName)
                    Accessible.description: modelData.accessibleValue
                    FocusRing { radius: 6 }

                    contentItem: RowLayout {
                        id: receiptLine
                        spacing: 8
                        SymbolImage {
                            objectName: "trashReceiptSymbol"
                            Layout.alignment: Qt.AlignTop
                            name: receiptRow.modelData.moved ? "checkmark.circle" : "exclamationmark.circle"
                            size: 16
                            color: receiptRow.modelData.moved ? AppTheme.healthy : AppTheme.warning
                            Accessible.ignored: true
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 80
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: receiptRow.modelData.displayName
                                textFormat: Text.PlainText
                                color: AppTheme.primaryText
                                font.pixelSize: TextStyle.callout
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                            Text {
                                objectName: "trashReceiptText"
                                Layout.fillWidth: true
                                text: receiptRow.modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppTheme.secondaryText
                                font.pixelSize: TextStyle.caption
                                Accessible.ignored: true
                            }
                            Text {
                                Layout.fillWidth: true
                                text: receiptRow.modelData.path
                                textFormat: Text.PlainText
                                color: AppTheme.secondaryText
                                font.pixelSize: TextStyle.caption2
                                font.family: TextStyle.monospaceFamily
                                maximumLineCount: 1
                                elide: Text.ElideMiddle
                                Accessible.ignored: true
                            }
                        }
                        Text {
                            objectName: "trashReceiptCode"
                            Layout.alignment: Qt.AlignTop
                            Layout.leftMargin: 8
                            text: receiptRow.modelData.reasonCode
                            textFormat: Text.PlainText
                            color: AppTheme.secondaryText
                            font.pixelSize: TextStyle.caption2
                            font.family: TextStyle.monospaceFamily
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
