import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// The "手动处理" panel: the current large files to tick one by one, preview or reveal, the review
// note, the move and stop buttons and the receipt of the last move. It only presents and forwards:
// every state and decision is the trash model's, read through the presenter. No select-all, no
// permanent deletion and no confirmation: the move button starts the move of the ticked files at
// once, each re-checked just before it moves. Embedded, it draws no card of its own.
Rectangle {
    id: panel
    required property SpaceAnalysisResultsViewModel results
    required property SpaceAnalysisTrashViewModel trash
    property bool embedded: false
    readonly property alias presenter: panelPresenter
    readonly property alias fileActions: actions
    readonly property int fileCount: results ? results.largeFiles.count : 0

    objectName: "spaceAnalysisTrashView"
    radius: 18
    color: embedded ? "transparent" : AppTheme.reduceTransparency ? AppTheme.obsidian : AppTheme.ultraThinMaterial
    implicitWidth: body.implicitWidth + 2 * inset
    implicitHeight: body.implicitHeight + 2 * inset
    readonly property int inset: embedded ? 0 : 24
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("手动处理")

    SpaceAnalysisTrashPanelPresenter {
        id: panelPresenter
        results: panel.results
        trash: panel.trash
        onStateChanged: panel.followMoveWithFocus()
    }

    // A move started from the focused move button disables that button: the keyboard goes on to the
    // stop button while the move runs, then to the receipt's summary line once it shows (never to a
    // control that acts at once, such as clearing the receipt).
    property bool focusFollowsMove: false
    property int focusFollowReason: Qt.OtherFocusReason
    function followMoveWithFocus() {
        if (!panel.focusFollowsMove)
            return
        if (panelPresenter.hasReceipt) {
            panel.focusFollowsMove = false
            Qt.callLater(() => FocusPlacement.placeFocusIn(receiptSection, panel.focusFollowReason))
        } else if (panelPresenter.canCancel && !cancelButton.activeFocus) {
            cancelButton.forceActiveFocus(panel.focusFollowReason)
        }
    }
    SpaceAnalysisTrashFileActions { id: actions }

    ColumnLayout {
        id: body
        x: panel.inset
        y: panel.inset
        width: panel.width - 2 * panel.inset
        spacing: 16

        RowLayout {
            objectName: "trashReviewHeader"
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: qsTr("手动处理")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            SpaceAnalysisBadge {
                objectName: "trashPhaseBadge"
                text: panelPresenter.phaseTitle
                tint: AppTheme.accent
                fillOpacity: 0.14
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { Layout.fillWidth: true }
            SymbolButton {
                objectName: "trashClearSelectionButton"
                FocusSafety.actsAtOnce: true
                text: qsTr("清空选择")
                enabled: panelPresenter.canClearSelection
                Accessible.name: qsTr("清空已选项目")
                Accessible.description: panelPresenter.clearSelectionValue + "，" + qsTr("只清空选择，不移动任何文件")
                onClicked: panelPresenter.clearSelection()
            }
        }

        // Embedded, the rows stand in the page's own scrolling column; standalone they scroll here.
        Flickable {
            id: itemList
            objectName: "trashItemList"
            Layout.fillWidth: true
            Layout.preferredHeight: panel.embedded ? contentHeight : 200
            Layout.minimumHeight: panel.embedded ? contentHeight : 120
            Layout.maximumHeight: panel.embedded ? contentHeight : 300
            interactive: !panel.embedded
            clip: !panel.embedded
            contentWidth: width
            contentHeight: itemColumn.implicitHeight + 4
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: panel.embedded ? ScrollBar.AlwaysOff : ScrollBar.AlwaysOn }
            Accessible.role: Accessible.List
            Accessible.name: qsTr("手动处理列表")

            ColumnLayout {
                id: itemColumn
                y: 2
                width: itemList.width
                spacing: 8
                Text {
                    objectName: "trashEmptyText"
                    visible: panel.fileCount === 0
                    Layout.fillWidth: true
                    text: qsTr("当前没有可处理的大文件。请先完成一次只读分析，或调整大文件阈值。")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.callout
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("手动处理列表为空")
                }
                Repeater {
                    model: panel.results ? panel.results.largeFiles : null
                    delegate: SpaceAnalysisTrashItemRow {
                        Layout.fillWidth: true
                        presenter: panelPresenter
                        fileActions: actions
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "trashReviewSummary"
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "trashReviewNote"
                Layout.fillWidth: true
                text: panelPresenter.reviewNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("手动处理审阅摘要")
                Accessible.description: AccessibleText.joined([text, qsTr("移入废纸篓前请逐项确认")])
            }
            Text {
                id: capability
                Layout.fillWidth: true
                text: qsTr("手动处理只把您逐项选择的项目移入系统废纸篓；不提供永久删除、全选或批量清空，也不会在分析或选择阶段移动任何文件。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("手动处理能力说明")
                // The statement says all of what its hint would say again.
                Accessible.description: text
            }
            ActionFailureNote {
                objectName: "trashFileActionNotice"
                Layout.fillWidth: true
                text: actions.notice
                pixelSize: TextStyle.caption
            }
        }

        RowLayout {
            objectName: "trashActionRow"
            spacing: 8
            SymbolButton {
                objectName: "trashExecuteButton"
                FocusSafety.actsAtOnce: true
                text: qsTr("移入废纸篓")
                symbol: "trash"
                prominent: true
                enabled: panelPresenter.canExecute
                Accessible.name: qsTr("把已选项目移入系统废纸篓")
                Accessible.description: panelPresenter.executeValue + "，" + qsTr("逐项执行前复验；只移入系统废纸篓，不永久删除")
                onClicked: {
                    panel.focusFollowsMove = activeFocus
                    panel.focusFollowReason = visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason
                    panelPresenter.execute()
                    panel.followMoveWithFocus()
                }
            }
            SymbolButton {
                id: cancelButton
                objectName: "trashCancelButton"
                text: qsTr("取消执行")
                symbol: "stop.circle"
                enabled: panelPresenter.canCancel
                Accessible.name: qsTr("取消正在进行的移入操作")
                Accessible.description: panelPresenter.cancelValue + "，" + qsTr("已移入的项目无法由本应用撤销，请在文件管理器的废纸篓中恢复")
                onClicked: panelPresenter.cancel()
            }
        }

        SpaceAnalysisTrashReceiptSection {
            id: receiptSection
            visible: panelPresenter.hasReceipt
            Layout.fillWidth: true
            presenter: panelPresenter
        }
    }

    SpaceAnalysisTrashPreviewPopup { fileActions: actions }
}
