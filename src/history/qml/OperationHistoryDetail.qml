import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The read-only detail of the selected history record: header, the review statement, then the
// frozen plan with its rebuilt receipt, or why no trusted detail exists. Built afresh for each
// selection, so its groups start collapsed and it starts at the top.
ScrollView {
    id: root
    objectName: "historyDetail"
    property var detail

    contentWidth: availableWidth
    contentHeight: content.implicitHeight + 48
    ScrollBar.vertical.policy: ScrollBar.AsNeeded
    Accessible.role: Accessible.Pane

    ColumnLayout {
        id: content
        x: 24
        y: 24
        width: Math.min(root.availableWidth - 48, 760)
        spacing: 24

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Text {
                    text: root.detail.domainTitle
                    textFormat: Text.PlainText
                    color: AppTheme.accent
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                    // A title that opens with the domain says it in the heading below.
                    Accessible.ignored: root.detail.title.startsWith(text)
                }
                Text {
                    objectName: "detailTitle"
                    Layout.fillWidth: true
                    text: root.detail.title
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                }
                Text {
                    objectName: "detailCompletedAt"
                    text: root.detail.completedAtText
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.callout
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 4
                SymbolImage { name: "lock.fill"; color: AppTheme.healthy; size: TextStyle.caption + 2 }
                Text {
                    text: qsTr("只读")
                    textFormat: Text.PlainText
                    color: AppTheme.healthy
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            radius: 11
            color: Qt.alpha(AppTheme.healthy, 0.08)
            implicitHeight: statement.implicitHeight + 32
            RowLayout {
                id: statement
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8
                SymbolImage { name: "hand.raised.fill"; color: AppTheme.healthy; size: TextStyle.callout + 4 }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("此页只保存审阅快照，不包含执行入口，也不会恢复过去的选择。")
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                }
            }
        }

        OperationHistoryPlanSummary {
            objectName: "planSummary"
            visible: root.detail.showsPlan
            Layout.fillWidth: true
            detail: root.detail
        }
        ExecutionReceiptSummaryView {
            objectName: "receiptSummary"
            visible: root.detail.showsPlan
            Layout.fillWidth: true
            receipt: root.detail.receipt
        }
        OperationHistoryUnavailableDetail {
            objectName: "unavailableDetail"
            visible: !root.detail.showsPlan
            Layout.fillWidth: true
            detail: root.detail
        }
    }
}
