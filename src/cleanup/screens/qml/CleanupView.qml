import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Review
import Mirelune.Cleanup.Screens

// The cleanable-items page: the whole road of one cleanup request on one scrolling page, from the
// introduction through the scan, the results and their review, the confirmation, the move to the
// Trash and the completion card, plus the read-only plan export. The page is given its view model
// (and the file-action coordinator of the review sheet) by whoever builds it and keeps them for as
// long as it is shown; everything else it shows is read through its presenter.
Item {
    id: root
    required property CleanupViewModel viewModel
    // The review sheet's reveal and preview actions.
    property QtObject candidateActions: null
    // The app-wide navigation; "管理忽略列表" asks it for the settings section.
    property QtObject navigation: null
    property bool reduceMotion: AppTheme.reduceMotion
    // The location whose review sheet is open; empty while none is.
    property string reviewedResultID
    readonly property alias presenter: pagePresenter
    readonly property alias confirmation: confirmation
    readonly property string presentationKey: pagePresenter.presentationKey

    function start() { pagePresenter.start() }

    function openReview(resultID) {
        reviewedResultID = resultID
        reviewSheet.resultID = resultID
        reviewSheet.open()
    }

    function requestCleanup() {
        if (!pagePresenter.canCleanup)
            return
        confirmation.message = pagePresenter.confirmationMessage()
        confirmation.open()
    }

    function preparePlanExport() {
        const prepared = pagePresenter.preparePlanExport()
        if (prepared.ok)
            exportUI.presentSavePanel(prepared.text, prepared.suggestedFilename)
    }

    Binding {
        target: root.candidateActions
        property: "viewModel"
        value: root.viewModel
        when: root.candidateActions !== null
    }

    CleanupPagePresenter {
        id: pagePresenter
        viewModel: root.viewModel
    }

    Flickable {
        id: scroller
        objectName: "cleanupPageScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 32
            y: 32
            width: Math.min(960, scroller.width - 64)
            spacing: 24

            FeatureHeader {
                Layout.fillWidth: true
                eyebrow: qsTr("安全清理 · 可恢复")
                title: qsTr("可清理项目")
                description: qsTr("扫描后逐项选择；确认后移入废纸篓。")
                symbol: "internaldrive.fill"
                tint: AppTheme.accent
            }

            Loader {
                id: phaseLoader
                objectName: "phaseContent"
                Layout.fillWidth: true
                sourceComponent: ({
                    idle: introduction,
                    scanning: scanning,
                    results: results,
                    cleaning: cleaning,
                    completion: completion,
                    cancelled: cancelled,
                    failed: failed
                })[root.presentationKey] ?? null
                // Each phase content enters afresh.
                onLoaded: {
                    item.opacity = 0
                    entrance.restart()
                }
                NumberAnimation {
                    id: entrance
                    target: phaseLoader.item
                    property: "opacity"
                    to: 1
                    duration: root.reduceMotion ? 10 : AppTheme.motions.scanReveal.duration
                    easing.type: root.reduceMotion ? Easing.Linear : AppTheme.motions.scanReveal.easing
                }
            }
        }
    }

    Component {
        id: introduction
        ScanIntroduction { onStartAction: root.start() }
    }

    Component {
        id: scanning
        ScanProgressCard {
            progress: root.viewModel.progress
            reduceMotion: root.reduceMotion
            onCancelAction: root.viewModel.cancelScan()
        }
    }

    Component {
        id: results
        ScanResults {
            presenter: pagePresenter
            reduceMotion: root.reduceMotion
            onReviewAction: resultID => root.openReview(resultID)
            onExportAction: root.preparePlanExport()
            onCleanupAction: root.requestCleanup()
            onRestartAction: root.start()
            onManageIgnoreListAction: if (root.navigation) root.navigation.requestIgnoreList()
        }
    }

    Component {
        id: cleaning
        LiquidGlassSurface {
            padding: 24
            radius: 18
            tint: AppTheme.accent
            CleanupProgressCard {
                objectName: "cleanupProgressCard"
                width: parent.width
                currentPath: root.viewModel.cleanupProgress.currentPath ?? ""
                completedCount: root.viewModel.cleanupProgress.completedCount ?? 0
                totalCount: root.viewModel.cleanupProgress.totalCount ?? 0
                movedBytes: root.viewModel.cleanupProgress.movedBytes ?? 0
                failureCount: root.viewModel.cleanupProgress.failureCount ?? 0
                onCancelAction: root.viewModel.cancelCleanup()
            }
        }
    }

    Component {
        id: completion
        Loader {
            sourceComponent: pagePresenter.completionContent === "receipt" ? completionCard
                           : pagePresenter.completionContent === "receiptFailure" ? receiptFailure : null
        }
    }

    Component {
        id: completionCard
        CleanupCompletionCard {
            objectName: "cleanupCompletionCard"
            receipt: pagePresenter.receipt
            historySaveWarning: root.viewModel.historySaveWarning
            reduceMotion: root.reduceMotion
            onRescanAction: root.start()
        }
    }

    Component {
        id: receiptFailure
        ExecutionReceiptFailureView {
            objectName: "receiptFailureView"
            error: pagePresenter.receiptBuildError
            primaryTitle: qsTr("重新扫描")
            onPrimaryAction: root.start()
        }
    }

    Component {
        id: cancelled
        LiquidGlassSurface {
            padding: 24
            radius: 18
            tint: AppTheme.warning
            ScanStatusCard {
                objectName: "scanCancelledCard"
                width: parent.width
                title: qsTr("扫描已取消")
                message: qsTr("未保存不完整结果，也没有更改任何文件。")
                symbol: "xmark.circle.fill"
                tint: AppTheme.warning
                actionTitle: qsTr("重新扫描")
                onAction: root.viewModel.startScan()
            }
        }
    }

    Component {
        id: failed
        LiquidGlassSurface {
            padding: 24
            radius: 18
            tint: AppTheme.danger
            ScanStatusCard {
                objectName: "scanFailedCard"
                width: parent.width
                title: qsTr("扫描未完成")
                message: root.viewModel.scanFailureText
                symbol: "exclamationmark.triangle.fill"
                tint: AppTheme.danger
                actionTitle: qsTr("重试")
                onAction: root.viewModel.startScan()
            }
        }
    }

    CandidateReviewSheet {
        id: reviewSheet
        objectName: "candidateReviewSheet"
        viewModel: root.viewModel
        actionCoordinator: root.candidateActions
        onDismissed: root.reviewedResultID = ""
    }

    TrashConfirmationDialog {
        id: confirmation
        objectName: "cleanupConfirmation"
        title: pagePresenter.confirmationTitle
        onConfirmed: root.viewModel.startCleanup()
    }

    OperationPlanExportUI {
        id: exportUI
        onSaveFinished: result => pagePresenter.handlePlanExport(result)
    }
}
