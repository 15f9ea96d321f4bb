import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.History

// The operation-history page: a read-only review of every finished cleanup and uninstall. Its only
// actions show the Trash and clear the history after a confirmation. The page owns its view model,
// made from `source` when the page is built and discarded with it.
Item {
    id: root
    required property OperationHistorySource source
    property bool showsClearConfirmation: false
    readonly property OperationHistoryPagePresenter presenter: OperationHistoryPagePresenter { source: root.source }
    readonly property OperationHistoryViewModel viewModel: presenter.viewModel
    readonly property bool hasDetail: presenter.detail.id !== undefined

    // The list position of the selected record; -1 without one.
    readonly property int selectedIndex: {
        const rows = presenter.rows
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].id === viewModel.selectedID)
                return i
        return -1
    }

    // The selected record stays in view and is where the keyboard enters the list.
    onSelectedIndexChanged: {
        if (selectedIndex < 0)
            return
        recordList.focusIndex = selectedIndex
        recordList.positionViewAtIndex(selectedIndex, ListView.Contain)
    }

    // Once the focus has left the list, Tab and Shift+Tab enter it again at the selected record, not
    // at the row walked to last: the selected row becomes the one the list hands its focus to.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            if (root.selectedIndex < 0 || recordList.activeFocus)
                return
            recordList.focusIndex = root.selectedIndex
            const row = recordList.itemAtIndex(root.selectedIndex)
            if (row !== null)
                row.focus = true
        }
    }

    Component.onCompleted: {
        if (viewModel && viewModel.loadState === "idle")
            viewModel.load()
    }

    onShowsClearConfirmationChanged: {
        if (showsClearConfirmation)
            clearDialog.open()
        else
            clearDialog.close()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 24

        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            FeatureHeader {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                eyebrow: qsTr("本机记录 · 只读审阅")
                title: qsTr("操作记录")
                description: qsTr("统一查看磁盘清理与应用卸载的完成记录。历史只用于审阅，不能据此执行任何操作或恢复旧选择。")
                symbol: "clock.arrow.trianglehead.counterclockwise.rotate.90"
                tint: AppTheme.accent
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 8
                SymbolButton {
                    objectName: "openTrashButton"
                    Layout.alignment: Qt.AlignRight
                    text: qsTr("打开废纸篓")
                    symbol: "trash"
                    prominent: true
                    Accessible.description: qsTr("在文件管理器中打开废纸篓；不会修改任何操作记录")
                    onClicked: root.viewModel.openTrash()
                }
                SymbolButton {
                    objectName: "clearHistoryButton"
                    Layout.alignment: Qt.AlignRight
                    text: qsTr("清空历史")
                    symbol: "trash.slash"
                    Accessible.description: qsTr("打开确认对话框；确认前不会删除记录")
                    onClicked: root.showsClearConfirmation = true
                }
            }
        }

        RowLayout {
            objectName: "feedbackLine"
            visible: root.viewModel.hasFeedback
            Layout.fillWidth: true
            spacing: 6
            readonly property color tone: root.viewModel.feedbackKind === "failure" ? AppTheme.warning : AppTheme.healthy
            Accessible.role: Accessible.StaticText
            Accessible.name: root.viewModel.feedback
            AccessibleElement.combined: true
            SymbolImage {
                name: root.viewModel.feedbackKind === "failure" ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
                color: parent.tone
                size: TextStyle.callout + 4
            }
            SelectableText {
                objectName: "feedbackText"
                Layout.fillWidth: true
                text: root.viewModel.feedback
                color: parent.tone
                font.pixelSize: TextStyle.callout
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                visible: root.viewModel.loadState === "idle" || root.viewModel.loadState === "loading"
                spacing: 12
                Accessible.role: Accessible.Indicator
                Accessible.name: qsTr("正在读取本机操作记录")
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible }
                Text {
                    text: qsTr("正在读取本机操作记录…")
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.callout
                }
            }

            OperationHistoryLoadFailure {
                objectName: "loadFailure"
                anchors.fill: parent
                visible: root.viewModel.loadState === "failed"
                message: root.viewModel.loadFailureMessage
                onLoadRequested: root.viewModel.load()
                onClearRequested: root.showsClearConfirmation = true
            }

            ColumnLayout {
                objectName: "emptyState"
                anchors.fill: parent
                visible: root.viewModel.loadState === "loaded" && root.viewModel.entryCount === 0
                spacing: 16
                OperationHistoryNotices { Layout.fillWidth: true; notices: root.presenter.noticeRows }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 8
                    Item { Layout.fillHeight: true }
                    SymbolImage {
                        Layout.alignment: Qt.AlignHCenter
                        name: "clock.badge.questionmark"
                        size: 38
                        color: AppTheme.secondaryText
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("暂无操作记录")
                        textFormat: Text.PlainText
                        color: AppTheme.primaryText
                        font.pixelSize: TextStyle.title2
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("完成磁盘清理或应用卸载后，只读记录会保存在这台电脑上。")
                        textFormat: Text.PlainText
                        color: AppTheme.secondaryText
                        font.pixelSize: TextStyle.callout
                    }
                    Item { Layout.fillHeight: true }
                }
            }

            Rectangle {
                objectName: "historyBrowser"
                anchors.fill: parent
                visible: root.viewModel.loadState === "loaded" && root.viewModel.entryCount > 0
                radius: 18
                color: AppTheme.cardSurface
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.45 * 0.2)
                clip: true

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 1
                    spacing: 0

                    ColumnLayout {
                        Layout.fillHeight: true
                        Layout.minimumWidth: 290
                        Layout.preferredWidth: 330
                        Layout.maximumWidth: 370
                        spacing: 8
                        OperationHistoryNotices {
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            notices: root.presenter.noticeRows
                        }
                        // Tab enters the list at the selected record; the arrows move the selection,
                        // and a record opens from anywhere on its row.
                        KeyboardListView {
                            id: recordList
                            objectName: "recordList"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            spacing: 2
                            model: root.presenter.rows
                            Accessible.role: Accessible.List
                            Accessible.name: root.presenter.listAccessibleName
                            onRowChosenByKeyboard: index => root.viewModel.selectedID = root.presenter.rows[index].id
                            delegate: ListRow {
                                id: rowCell
                                objectName: "recordRow"
                                required property var modelData
                                selected: modelData.id === root.viewModel.selectedID
                                width: recordList.width
                                implicitHeight: rowContent.implicitHeight + 8
                                padding: 0
                                // Reached through the list's own Tab walk.
                                focusPolicy: Qt.ClickFocus
                                accessibleName: modelData.accessibleName
                                Accessible.description: qsTr("选择后显示只读详情")
                                AccessibleElement.combined: true
                                onClicked: root.viewModel.selectedID = modelData.id
                                // Ctrl+click and Ctrl+Space toggle the row: the selected record is
                                // deselected (the detail column then asks for a record), another
                                // one is selected.
                                function toggleSelection() {
                                    root.viewModel.selectedID = selected ? "" : modelData.id
                                }
                                // Takes only a press with Ctrl held; any other goes on to the row.
                                MouseArea {
                                    anchors.fill: parent
                                    acceptedButtons: Qt.LeftButton
                                    onPressed: mouse => mouse.accepted = (mouse.modifiers & Qt.ControlModifier) !== 0
                                    onClicked: rowCell.toggleSelection()
                                }
                                Keys.onPressed: event => {
                                    if (event.key === Qt.Key_Space && (event.modifiers & Qt.ControlModifier)) {
                                        rowCell.toggleSelection()
                                        event.accepted = true
                                    }
                                }
                                background: Rectangle {
                                    radius: 9
                                    color: rowCell.selected ? Qt.alpha(AppTheme.accent, 0.16)
                                         : rowCell.hovered ? Qt.rgba(1, 1, 1, 0.045) : "transparent"
                                }
                                contentItem: Item {
                                    implicitHeight: rowContent.implicitHeight
                                    OperationHistoryRow {
                                        id: rowContent
                                        x: 12
                                        y: 4
                                        width: parent.width - 24
                                        row: rowCell.modelData
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        Layout.fillHeight: true
                        implicitWidth: 1
                        color: Qt.rgba(1, 1, 1, 0.12)
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        // One detail per selected record: a new selection builds a fresh one, with its
                        // groups collapsed and scrolled to the top.
                        Repeater {
                            objectName: "detailRepeater"
                            model: root.hasDetail ? [root.presenter.detail] : []
                            delegate: OperationHistoryDetail {
                                required property var modelData
                                width: parent.width
                                height: parent.height
                                detail: modelData
                            }
                        }

                        ColumnLayout {
                            objectName: "selectPlaceholder"
                            anchors.centerIn: parent
                            visible: !root.hasDetail
                            spacing: 8
                            SymbolImage {
                                Layout.alignment: Qt.AlignHCenter
                                name: "doc.text.magnifyingglass"
                                size: 38
                                color: AppTheme.secondaryText
                            }
                            Text {
                                text: qsTr("选择一条记录")
                                textFormat: Text.PlainText
                                color: AppTheme.primaryText
                                font.pixelSize: TextStyle.title3
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }

    Popup {
        id: clearDialog
        objectName: "clearDialog"
        readonly property string title: root.presenter.clearConfirmationTitle
        anchors.centerIn: parent
        width: Math.min(root.width - 64, 480)
        modal: true
        focus: true
        padding: 24
        closePolicy: Popup.CloseOnEscape
        onOpened: clearCancelButton.forceActiveFocus(clearPresence.initialFocusReason)
        onClosed: root.showsClearConfirmation = false

        background: OverlaySurface {
            radius: 18
            border.color: Qt.rgba(1, 1, 1, 0.16)
        }
        OverlayPresence {
            id: clearPresence
            popup: clearDialog
            name: clearDialog.title
            description: clearDialogMessage.text
        }

        contentItem: ColumnLayout {
            spacing: 16
            Text {
                objectName: "clearDialogTitle"
                Layout.fillWidth: true
                text: clearDialog.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                id: clearDialogMessage
                Layout.fillWidth: true
                text: qsTr("此操作只删除 Mire Lune 本机保存的历史摘要与只读详情，不会移动或删除废纸篓中的文件。取消或按 Escape 不会改变任何记录。")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.body
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12
                Item { Layout.fillWidth: true }
                SymbolButton {
                    id: clearCancelButton
                    objectName: "clearCancelButton"
                    text: qsTr("取消")
                    focusPolicy: Qt.StrongFocus
                    onClicked: clearDialog.close()
                }
                SymbolButton {
                    objectName: "clearConfirmButton"
                    FocusSafety.actsAtOnce: true
                    text: qsTr("确认清空")
                    symbol: "trash.slash"
                    prominent: true
                    tint: AppTheme.danger
                    focusPolicy: Qt.StrongFocus
                    onClicked: {
                        clearDialog.close()
                        root.viewModel.clearConfirmed()
                    }
                }
            }
        }
    }
}
