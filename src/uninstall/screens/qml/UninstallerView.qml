import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// The uninstaller section: the page header and the one card or pane that fits the view model's scan
// and execution phases, the uninstall confirmation, the plan export and, through its presenter, the
// reaction to changes of the ignore list. The search text and the sort order are the section's own
// and live as long as it is shown. The screen is given its view model by whoever builds it and
// discards it with itself; every scan it starts uses the user's settings as they are at that moment.
Item {
    id: root
    required property UninstallerViewModel viewModel
    // The app-wide settings (scan configuration) and navigation (the settings section); either may
    // be absent, in which case the scan takes its defaults and the banner's button does nothing.
    property QtObject settings: null
    property QtObject navigation: null
    property bool reduceMotion: AppTheme.reduceMotion
    // The section's view state.
    property string searchText
    property string sortOption: "name"
    readonly property alias presenter: pagePresenter
    readonly property alias confirmation: confirmation
    readonly property alias exportUI: exportUI
    readonly property string presentationKey: pagePresenter.presentationKey

    function scanConfiguration() {
        if (!settings)
            return ({})
        return {
            includeSystemApplications: settings.includeSystemApplications,
            includeUserApplications: settings.includeUserApplications,
            analyzeAssociatedComponents: settings.analyzeAssociatedComponents,
            measurementConcurrency: settings.measurementConcurrency
        }
    }

    // Start, rescan and retry all come here.
    function startApplicationScan() { pagePresenter.start(scanConfiguration()) }

    function requestUninstall() { confirmation.open() }

    function preparePlanExport() {
        const prepared = pagePresenter.preparePlanExport()
        if (prepared.ok)
            exportUI.presentSavePanel(prepared.text, prepared.suggestedFilename)
    }

    UninstallerPagePresenter {
        id: pagePresenter
        viewModel: root.viewModel
    }

    Flickable {
        id: scroller
        objectName: "uninstallerPageScroller"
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
            width: Math.min(1080, scroller.width - 64)
            spacing: 24

            FeatureHeader {
                id: header
                Layout.fillWidth: true
                eyebrow: qsTr("精确关联 · 可恢复")
                title: qsTr("APP 深度卸载")
                description: qsTr("核对应用与残留；确认后移入废纸篓。")
                symbol: "shippingbox.fill"
                tint: AppTheme.indigo
            }

            Loader {
                id: phaseLoader
                objectName: "uninstallerPhaseContent"
                Layout.fillWidth: true
                sourceComponent: ({
                    introduction: introduction,
                    scanning: scanning,
                    browser: browser,
                    uninstalling: uninstalling,
                    completion: completion,
                    cancelled: cancelled,
                    failed: failed
                })[root.presentationKey] ?? null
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
        UninstallerIntroduction {
            objectName: "uninstallerIntroduction"
            onStartAction: root.startApplicationScan()
        }
    }

    Component {
        id: scanning
        ApplicationScanProgressCard {
            objectName: "applicationScanProgressCard"
            progress: root.viewModel.scanProgress
            onCancelAction: root.viewModel.cancelScan()
        }
    }

    Component {
        id: browser
        ApplicationBrowser {
            id: browserView
            objectName: "applicationBrowser"
            viewModel: root.viewModel
            presenter: pagePresenter
            searchText: root.searchText
            sortOption: root.sortOption
            columnHeight: Math.max(500, scroller.height - header.height - 88 - browserView.bannerSpace)
            detailComponent: detail
            onSearchEdited: text => root.searchText = text
            onSortChosen: option => root.sortOption = option
            onRestartAction: root.startApplicationScan()
            onManageIgnoreListAction: if (root.navigation) root.navigation.requestIgnoreList()
        }
    }

    Component {
        id: detail
        ApplicationDetail {
            objectName: "applicationDetail"
            viewModel: root.viewModel
            ignoreList: pagePresenter.ignoreList
            application: root.viewModel.selectedApplication
            exportAction: root.preparePlanExport
            exportFeedback: pagePresenter.exportFeedbackKind === "" ? null
                : ({ message: pagePresenter.exportFeedbackMessage, kind: pagePresenter.exportFeedbackKind })
            uninstallAction: root.requestUninstall
        }
    }

    Component {
        id: uninstalling
        LiquidGlassSurface {
            padding: 24
            radius: 18
            tint: AppTheme.indigo
            UninstallProgressCard {
                objectName: "uninstallProgressCard"
                width: parent.width
                progress: pagePresenter.executionProgress
                onCancelAction: root.viewModel.cancelUninstall()
            }
        }
    }

    Component {
        id: completion
        ColumnLayout {
            spacing: 24
            LiquidGlassSurface {
                Layout.fillWidth: true
                visible: pagePresenter.completionContent === "receipt"
                padding: 24
                radius: 18
                tint: AppTheme.indigo
                Loader {
                    width: parent.width
                    active: pagePresenter.completionContent === "receipt"
                    sourceComponent: UninstallCompletionCard {
                        objectName: "uninstallCompletionCard"
                        receipt: pagePresenter.receipt
                        applicationName: pagePresenter.completionApplicationName
                        historySaveWarning: root.viewModel.historySaveWarning
                        onReturnAction: root.viewModel.returnToSelection()
                        onRescanAction: root.startApplicationScan()
                    }
                }
            }
            UninstallRecheckPanel {
                objectName: "uninstallRecheckPanel"
                Layout.fillWidth: true
                visible: pagePresenter.showsRecheckPanel
                canRunRecheck: root.viewModel.canRunPostUninstallRecheck
                isRunning: root.viewModel.postUninstallRecheckRunning
                report: pagePresenter.recheckReport
                receiptMovedBytes: pagePresenter.receiptMovedBytes
                onRunAction: root.viewModel.runPostUninstallRecheck()
            }
            Loader {
                Layout.fillWidth: true
                active: pagePresenter.completionContent === "receiptFailure"
                visible: active
                sourceComponent: ExecutionReceiptFailureView {
                    objectName: "uninstallReceiptFailureView"
                    error: pagePresenter.receiptBuildError
                    primaryTitle: qsTr("重新扫描应用")
                    onPrimaryAction: root.startApplicationScan()
                }
            }
        }
    }

    Component {
        id: cancelled
        LiquidGlassSurface {
            padding: 24
            radius: 18
            tint: AppTheme.warning
            UninstallerStatusCard {
                readonly property var texts: UninstallCardTexts.statusCard(true, "")
                objectName: "applicationScanCancelledCard"
                width: parent.width
                title: texts.title
                message: texts.message
                symbol: texts.symbol
                tint: AppTheme[texts.tone]
                actionTitle: texts.actionTitle
                onAction: root.startApplicationScan()
            }
        }
    }

    Component {
        id: failed
        LiquidGlassSurface {
            padding: 24
            radius: 18
            tint: AppTheme.danger
            UninstallerStatusCard {
                readonly property var texts: UninstallCardTexts.statusCard(false, root.viewModel.scanFailureText)
                objectName: "applicationScanFailedCard"
                width: parent.width
                title: texts.title
                message: texts.message
                symbol: texts.symbol
                tint: AppTheme[texts.tone]
                actionTitle: texts.actionTitle
                onAction: root.startApplicationScan()
            }
        }
    }

    TrashConfirmationDialog {
        id: confirmation
        objectName: "uninstallConfirmation"
        title: pagePresenter.confirmationTitle
        message: pagePresenter.confirmationMessage
        onConfirmed: root.viewModel.startUninstall()
    }

    OperationPlanExportUI {
        id: exportUI
        onSaveFinished: result => pagePresenter.handlePlanExport(result)
    }
}
