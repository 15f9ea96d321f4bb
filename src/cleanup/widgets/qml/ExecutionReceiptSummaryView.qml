import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The verified outcome of one cleanup or uninstall run: capacity, the five status counts, the receipt
// metadata (collapsed at first), the Trash notice and every item in the receipt's order. `receipt` is
// an ExecutionReceipt handed over from C++. The status grid fits as many cells of at least
// `columnMinimumWidth` per line as the width allows.
ColumnLayout {
    id: root
    property var receipt
    property real columnMinimumWidth: 160
    property real columnSpacing: 8
    property alias metadataExpanded: metadataToggle.expanded
    readonly property ExecutionReceiptPresenter presenter: ExecutionReceiptPresenter { receipt: root.receipt }

    spacing: 24
    Accessible.role: Accessible.Grouping

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        ReceiptMetric {
            objectName: "receiptExpectedCapacity"
            title: qsTr("计划预计容量")
            value: root.presenter.expectedBytesText
            symbol: "shippingbox"
        }
        ReceiptMetric {
            objectName: "receiptSucceededCapacity"
            title: qsTr("实际成功处理")
            value: root.presenter.succeededBytesText
            symbol: "trash.fill"
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("项目最终状态")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        GridLayout {
            id: statusGrid
            objectName: "receiptStatusGrid"
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((width + root.columnSpacing) / (root.columnMinimumWidth + root.columnSpacing)))
            columnSpacing: root.columnSpacing
            rowSpacing: root.columnSpacing
            Repeater {
                model: root.presenter.statusCells
                delegate: ReceiptStatusCell {
                    required property var modelData
                    cell: modelData
                    Layout.fillWidth: true
                    Layout.minimumWidth: root.columnMinimumWidth
                    Layout.preferredWidth: root.columnMinimumWidth
                }
            }
        }
    }

    ColumnLayout {
        id: metadataBlock
        Layout.fillWidth: true
        spacing: 0
        DisclosureToggle {
            id: metadataToggle
            revealTarget: metadataBlock
            objectName: "receiptMetadataToggle"
            Layout.fillWidth: true
            text: qsTr("收据信息")
            expandHint: qsTr("展开后显示收据和冻结计划标识、执行时间及中止状态")
            collapseHint: expandHint
            textColor: AppTheme.primaryText
            font.pixelSize: TextStyle.body
        }
        ColumnLayout {
            objectName: "receiptMetadata"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: root.metadataExpanded
            spacing: 8
            Repeater {
                model: root.presenter.metadataRows
                delegate: ReceiptValueRow {
                    required property var modelData
                    Layout.fillWidth: true
                    title: modelData.title
                    value: modelData.value
                    monospaced: modelData.monospaced
                }
            }
        }
    }

    Rectangle {
        objectName: "receiptSafetyNotice"
        Layout.fillWidth: true
        radius: 11
        color: Qt.alpha(AppTheme.warning, 0.08)
        implicitHeight: notice.implicitHeight + 32
        Accessible.role: Accessible.StaticText
        Accessible.name: root.presenter.warningTexts.concat([trashSentence.text]).join(" ")

        ColumnLayout {
            id: notice
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 8
            Repeater {
                model: root.presenter.warningTexts
                delegate: RowLayout {
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: 6
                    SymbolImage {
                        Layout.alignment: Qt.AlignTop
                        name: "externaldrive.badge.exclamationmark"
                        size: TextStyle.callout + 3
                        color: AppTheme.warning
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData
                        textFormat: Text.PlainText
                        color: AppTheme.warning
                        font.pixelSize: TextStyle.callout
                        font.weight: Font.Medium
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                SymbolImage {
                    Layout.alignment: Qt.AlignTop
                    name: "arrow.uturn.backward.circle.fill"
                    size: TextStyle.caption + 3
                    color: AppTheme.secondaryText
                }
                Text {
                    id: trashSentence
                    Layout.fillWidth: true
                    text: qsTr("所有成功项目只移入废纸篓，没有永久删除；可在文件管理器的废纸篓中恢复。")
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
        }
    }

    ColumnLayout {
        objectName: "receiptItemList"
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("逐项执行结果")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
        }
        Repeater {
            objectName: "receiptItemRows"
            model: root.presenter.items
            delegate: ExecutionReceiptItemRow {
                required property var modelData
                item: modelData
            }
        }
    }
}
