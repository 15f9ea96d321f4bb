import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Review

// The per-location review of one scan result, shown as a modal sheet over the cleanable-items page.
// The user searches the location's candidates by full path, ticks or clears them (one by one or the
// whole location), highlights one to read its evidence, shows it in the file manager or previews it
// (both check the file's identity first), and ignores it by an exact scope after a confirmation.
// The sheet never moves, deletes or changes a file; closing it keeps the ticks.
//
// What the page passes (set them before open()):
//   resultID                       string: the `id` of the CleanupScanResult to review; the sheet
//                                  copies that result from the view model each time it opens.
//   viewModel                      the page's CleanupViewModel (ticks, visible candidates, ignore
//                                  reconciliation).
//   actionCoordinator              the page's CandidateFileActionCoordinator (reveal, preview and their
//                                  alert); optional, the two actions do nothing without it.
//   ignoreList                     the application's IgnoreListStore; optional, the view model's own
//                                  list when none is given.
//   initialHighlightedCandidateID  string, "" for none (the page passes none).
// What it reports:
//   dismissed()                    the sheet has closed, however ("完成", Return, Escape); the page
//                                  forgets the reviewed result. The sheet has already ended a preview
//                                  started from it and cleared a pending file-action alert.
// Size: ideally 1020 × 700, centred in the window's content area below its menu bar and kept a
// margin inside it, so that it fits a window at its minimum size too.
Popup {
    id: sheet
    property string resultID
    property QtObject viewModel
    property QtObject actionCoordinator
    property QtObject ignoreList
    property string initialHighlightedCandidateID
    readonly property CandidateReviewModel review: reviewModel

    signal dismissed()

    readonly property int frameMargin: 16
    // The window's content area (an application window's is below its menu bar).
    parent: T.Overlay.overlay && T.Overlay.overlay.Window.window ? T.Overlay.overlay.Window.window.contentItem
                                                                 : T.Overlay.overlay
    PopupCentring { target: sheet }
    width: Math.min(1020, (parent ? parent.width : 1020) - 2 * frameMargin)
    height: Math.min(700, (parent ? parent.height : 700) - 2 * frameMargin)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: reviewModel.begin()
    onClosed: {
        reviewModel.endReview()
        dismissed()
    }

    CandidateReviewModel {
        id: reviewModel
        viewModel: sheet.viewModel
        actionCoordinator: sheet.actionCoordinator
        ignoreList: sheet.ignoreList
        initialHighlightedCandidateID: sheet.initialHighlightedCandidateID
        resultID: sheet.resultID
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: AppTheme.motionDuration("hover") }
        NumberAnimation { property: "scale"; from: AppTheme.reduceMotion ? 1 : 0.97; to: 1
                          duration: AppTheme.motionDuration("selection"); easing.type: AppTheme.motionEasing("selection") }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: AppTheme.motionDuration("hover") }
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: OverlaySurface {
        radius: 18
        color: AppTheme.obsidian
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
    OverlayPresence {
        popup: sheet
        name: reviewModel.locationName
        description: sheetIntroduction.text
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened && !ignoreDialog.visible && !fileAlert.visible && !saveFailure.visible
                 && !previewPopup.visible
        onActivated: sheet.close()
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 24
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                Text {
                    objectName: "sheetTitle"
                    Layout.fillWidth: true
                    text: reviewModel.locationName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    id: sheetIntroduction
                    Layout.fillWidth: true
                    text: qsTr("高亮用于查看证据，勾选才会进入清理确认；两者互不改变。")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.callout
                }
            }
            SymbolButton {
                id: doneButton
                objectName: "doneButton"
                Layout.alignment: Qt.AlignTop
                text: qsTr("完成")
                prominent: true
                Accessible.name: qsTr("完成候选详情检查")
                Accessible.description: qsTr("关闭候选详情；不会更改当前勾选")
                onClicked: sheet.close()
                HelpTip { text: qsTr("关闭候选详情；不会更改当前勾选") }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.1)
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            CandidateListColumn {
                objectName: "listColumn"
                review: reviewModel
                Layout.fillHeight: true
                Layout.minimumWidth: 280
                Layout.preferredWidth: 330
                Layout.maximumWidth: 370
            }
            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 1
                color: Qt.rgba(1, 1, 1, 0.1)
            }
            CandidateInspectorColumn {
                objectName: "inspectorColumn"
                review: reviewModel
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 360
            }
        }
    }

    IgnoreConfirmationDialog {
        id: ignoreDialog
        objectName: "ignoreDialog"
        title: reviewModel.pendingIgnoreTitle
        message: reviewModel.pendingIgnoreMessage
        actionTitle: reviewModel.pendingIgnoreActionTitle
        onConfirmed: reviewModel.confirmIgnore()
        onCancelled: reviewModel.cancelIgnore()
    }
    Connections {
        target: reviewModel
        function onPendingIgnoreChanged() {
            if (reviewModel.hasPendingIgnore)
                ignoreDialog.open()
            else
                ignoreDialog.close()
        }
    }

    // The in-app preview of the highlighted file, made by the coordinator from the checked file.
    Popup {
        id: previewPopup
        objectName: "previewPopup"
        readonly property bool raised: sheet.opened && sheet.actionCoordinator !== null
                                       && sheet.actionCoordinator.hasPreview
        readonly property var content: sheet.actionCoordinator ? sheet.actionCoordinator.preview : ({})
        PopupCentring { target: previewPopup }
        width: Math.min(620, sheet.width - 96)
        height: Math.min(520, sheet.height - 96)
        modal: true
        // With the focus, Escape closes the preview only, and Tab reaches "关闭预览".
        focus: true
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onRaisedChanged: raised ? open() : close()
        onClosed: if (raised) sheet.actionCoordinator.closePreview()
        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: AppTheme.motionDuration("hover") }
            NumberAnimation { property: "scale"; from: AppTheme.reduceMotion ? 1 : 0.96; to: 1
                              duration: AppTheme.motionDuration("selection"); easing.type: AppTheme.motionEasing("selection") }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: AppTheme.motionDuration("hover") }
        }
        T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.35) }
        background: OverlaySurface {}
        OverlayPresence {
            popup: previewPopup
            name: AccessibleText.targeted(qsTr("预览"), previewPopup.content.fileName ?? "")
            description: previewPopup.contentItem ? previewPopup.contentItem.factsText : ""
        }
        contentItem: FilePreviewPane {
            kind: previewPopup.content.kind ?? "summary"
            fileName: previewPopup.content.fileName ?? ""
            sizeText: previewPopup.content.sizeText ?? ""
            kindText: previewPopup.content.kindText ?? ""
            text: previewPopup.content.text ?? ""
            picture: previewPopup.content.picture
            note: previewPopup.content.note ?? ""
            onCloseRequested: previewPopup.close()
        }
    }

    ReviewAlertDialog {
        id: fileAlert
        objectName: "fileActionAlert"
        readonly property bool raised: sheet.opened && sheet.actionCoordinator !== null
                                       && sheet.actionCoordinator.hasAlert
        title: sheet.actionCoordinator ? sheet.actionCoordinator.alertTitle : ""
        message: sheet.actionCoordinator ? sheet.actionCoordinator.alertMessage : ""
        onRaisedChanged: raised ? open() : close()
        onAcknowledged: if (sheet.actionCoordinator) sheet.actionCoordinator.dismissAlert()
    }

    ReviewAlertDialog {
        id: saveFailure
        objectName: "saveFailureAlert"
        readonly property QtObject list: reviewModel.ignoreList
        readonly property bool raised: sheet.opened && list !== null && list.hasPersistenceError
        title: qsTr("忽略列表未能保存")
        message: list && list.persistenceError !== "" ? list.persistenceError : qsTr("请稍后重试。")
        onRaisedChanged: raised ? open() : close()
        onAcknowledged: if (list) list.clearPersistenceError()
    }
}
