import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Screens
import Mirelune.IgnoreBanner

// The page after a completed scan: the four figures, the heading with the ticked count, one card per
// location (or, when nothing was found, the clean-state card if every location was covered
// completely, else the card naming the places that were not), the ignore-list status, the access
// notice, the safety rule, the last export's outcome and the actions. Everything is read from the
// page's presenter; changes go through the view model or the signals. The blocks rise into place one
// after another each time the results are shown.
ColumnLayout {
    id: root
    required property CleanupPagePresenter presenter
    property bool reduceMotion: AppTheme.reduceMotion
    property bool isRevealed: false
    signal reviewAction(string resultID)
    signal exportAction()
    signal cleanupAction()
    signal restartAction()
    signal manageIgnoreListAction()

    spacing: 24
    Component.onCompleted: isRevealed = true
    onVisibleChanged: isRevealed = visible

    CleanupRevealModifier {
        Layout.fillWidth: true
        index: 0
        isRevealed: root.isRevealed
        reduceMotion: root.reduceMotion
        RowLayout {
            width: parent.width
            spacing: 16
            SummaryMetric { objectName: "metricFound"; title: qsTr("发现候选空间"); value: root.presenter.foundBytesText }
            SummaryMetric { objectName: "metricCandidates"; title: qsTr("候选文件"); value: root.presenter.candidateCountText }
            SummaryMetric { objectName: "metricSelected"; title: qsTr("当前已勾选"); value: root.presenter.selectedBytesText }
            SummaryMetric { objectName: "metricIgnored"; title: qsTr("已忽略"); value: root.presenter.ignoredCountText }
        }
    }

    CleanupRevealModifier {
        Layout.fillWidth: true
        index: 1
        isRevealed: root.isRevealed
        reduceMotion: root.reduceMotion
        RowLayout {
            width: parent.width
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    text: qsTr("扫描结果")
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.Bold
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("默认不勾选。可整类选择，也可进入逐项复核。")
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                    wrapMode: Text.Wrap
                }
            }
            Text {
                objectName: "selectedCountHeading"
                text: root.presenter.selectedCountText
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
            }
        }
    }

    CleanupRevealModifier {
        Layout.fillWidth: true
        visible: root.presenter.showsEmptyResult
        index: 2
        isRevealed: root.isRevealed
        reduceMotion: root.reduceMotion
        EmptyScanResult { objectName: "emptyScanResult"; width: parent.width }
    }

    CleanupRevealModifier {
        Layout.fillWidth: true
        visible: root.presenter.showsUncoveredResult
        index: 2
        isRevealed: root.isRevealed
        reduceMotion: root.reduceMotion
        UncoveredScanResult {
            objectName: "uncoveredScanResult"
            width: parent.width
            locations: root.presenter.uncoveredLocations
        }
    }

    Repeater {
        objectName: "resultRows"
        model: root.presenter.showsEmptyResult || root.presenter.showsUncoveredResult ? 0 : root.presenter.resultCount
        delegate: CleanupResultRow {
            required property int index
            objectName: "resultRow" + index
            Layout.fillWidth: true
            row: root.presenter.resultRows[index] ?? ({})
            onSelectionAction: selected => root.presenter.viewModel.setResultSelected(row.id, selected)
            onReviewAction: root.reviewAction(row.id)
        }
    }

    IgnoreListStatusBanner {
        objectName: "ignoreListStatusBanner"
        Layout.fillWidth: true
        loadState: root.presenter.ignoreList ? root.presenter.ignoreList.loadState : "loading"
        failureMessage: root.presenter.ignoreList ? root.presenter.ignoreList.loadFailureMessage : ""
        ignoredCount: root.presenter.viewModel ? root.presenter.viewModel.ignoredCandidateCount : 0
        onManageAction: root.manageIgnoreListAction()
    }

    CleanupRevealModifier {
        Layout.fillWidth: true
        visible: root.presenter.accessNoticeText !== ""
        index: 7
        isRevealed: root.isRevealed
        reduceMotion: root.reduceMotion
        Rectangle {
            objectName: "accessNotice"
            width: parent.width
            implicitHeight: noticeRow.implicitHeight + 32
            radius: 11
            color: Qt.alpha(AppTheme.warning, 0.09)
            Accessible.role: Accessible.StaticText
            Accessible.name: root.presenter.accessNoticeText
            RowLayout {
                id: noticeRow
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8
                SymbolImage {
                    Layout.alignment: Qt.AlignTop
                    name: "lock.trianglebadge.exclamationmark"
                    size: TextStyle.callout + 4
                    color: AppTheme.warning
                }
                Text {
                    objectName: "accessNoticeText"
                    Layout.fillWidth: true
                    text: root.presenter.accessNoticeText
                    textFormat: Text.PlainText
                    color: AppTheme.warning
                    font.pixelSize: TextStyle.callout
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
        }
    }

    CleanupRevealModifier {
        Layout.fillWidth: true
        index: 8
        isRevealed: root.isRevealed
        reduceMotion: root.reduceMotion
        SafetyBanner {
            width: parent.width
            title: qsTr("执行前再次复核")
            message: qsTr("仅允许处理扫描范围内、未经过符号链接且扫描后没有被替换或更改的普通文件。")
            symbol: "lock.shield.fill"
        }
    }

    // A line shown above the actions pushes them down: the one the keyboard is on stays in view.
    function keepFocusedActionInView() {
        for (const action of [restartButton, exportButton, trashButton]) {
            if (action.activeFocus)
                Qt.callLater(() => FocusScroller.revealResized(action))
        }
    }

    ExportFeedbackLine {
        objectName: "exportFeedback"
        Layout.fillWidth: true
        visible: root.presenter.hasExportFeedback
        kind: root.presenter.exportFeedbackKind
        message: root.presenter.exportFeedbackMessage
        onVisibleChanged: root.keepFocusedActionInView()
        onMessageChanged: root.keepFocusedActionInView()
    }

    ExportFeedbackLine {
        objectName: "cleanupRefusal"
        Layout.fillWidth: true
        visible: root.presenter.cleanupRefusalText !== ""
        kind: "failure"
        message: root.presenter.cleanupRefusalText
        onVisibleChanged: root.keepFocusedActionInView()
        onMessageChanged: root.keepFocusedActionInView()
    }

    CleanupRevealModifier {
        Layout.fillWidth: true
        index: 9
        isRevealed: root.isRevealed
        reduceMotion: root.reduceMotion
        RowLayout {
            width: parent.width
            spacing: 12
            SymbolButton {
                id: restartButton
                objectName: "restartScanButton"
                FocusSafety.actsAtOnce: true
                text: qsTr("重新扫描")
                symbol: "arrow.clockwise"
                onClicked: root.restartAction()
            }
            Item { Layout.fillWidth: true }
            SymbolButton {
                id: exportButton
                objectName: "exportPlanButton"
                text: qsTr("导出计划")
                symbol: "doc.badge.arrow.up"
                enabled: root.presenter.canExport
                HelpTip { text: root.presenter.exportHelp }
                Accessible.name: qsTr("导出磁盘清理计划")
                Accessible.description: qsTr("打开保存面板；只导出当前选择的只读快照，不会执行清理")
                onClicked: root.exportAction()
            }
            SymbolButton {
                id: trashButton
                objectName: "moveToTrashButton"
                text: qsTr("移到废纸篓")
                symbol: "trash"
                prominent: true
                enabled: root.presenter.canCleanup
                HelpTip { text: root.presenter.cleanupHelp }
                onClicked: root.cleanupAction()
            }
        }
    }
}
