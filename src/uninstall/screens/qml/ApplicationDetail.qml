import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// The right-hand pane of the application browser: everything about the selected application and
// the only place its uninstall is prepared. It scans, moves and deletes nothing itself: changes go
// to the view model or the ignore list, export and uninstall to the section's closures. Its own
// state is the evidence on show and the ignore request awaiting confirmation.
//
//   viewModel        the section's UninstallerViewModel
//   ignoreList       the shared IgnoreListStore
//   application      the application shown: the view model's `selectedApplication` row
//   exportAction     the section's plan export, no arguments
//   exportFeedback   the last export's outcome, {message, kind: "success" | "cancelled" | "failure"},
//                    or null while there is none
//   uninstallAction  the section's uninstall request (it asks for the second confirmation)
ColumnLayout {
    id: root
    property UninstallerViewModel viewModel: null
    property QtObject ignoreList: null
    property var application: ({})
    property var exportAction: function() {}
    property var exportFeedback: null
    property var uninstallAction: function() {}

    // The evidence sheet's detail while it is on show, else undefined.
    property var presentedEvidence
    readonly property alias presenter: presenter
    readonly property var content: presenter.content

    spacing: 24

    ApplicationDetailPresenter {
        id: presenter
        viewModel: root.viewModel
        ignoreList: root.ignoreList
        applicationID: root.application ? (root.application.id ?? "") : ""
    }

    // A request made from the sheet closes it first, then asks for confirmation.
    function presentEvidence(detail) {
        if (detail && detail.subtitle !== undefined)
            presentedEvidence = detail
    }

    ApplicationDetailHeader {
        Layout.fillWidth: true
        content: root.content
        ignoreAction: function() { presenter.requestApplicationIgnore() }
        evidenceAction: function() { root.presentEvidence(presenter.applicationEvidence()) }
    }

    AppFootprintPanel {
        Layout.fillWidth: true
        report: presenter.footprintReport
    }

    ApplicationResidueSection {
        objectName: "residueSection"
        Layout.fillWidth: true
        section: root.content.residue ?? ({})
        presenter: presenter
        evidenceAction: function(residueID) { root.presentEvidence(presenter.residueEvidence(residueID)) }
    }

    ApplicationAssociationSection {
        objectName: "associationSection"
        Layout.fillWidth: true
        section: root.content.association ?? ({})
        evidenceAction: function(itemID) { root.presentEvidence(presenter.associationEvidence(itemID)) }
    }

    RowLayout {
        objectName: "bundleIdentifierWarning"
        visible: (root.content.warning ?? "") !== ""
        Layout.fillWidth: true
        spacing: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: root.content.warning ?? ""
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: "exclamationmark.shield.fill"
            color: AppTheme.warning
        }
        Text {
            objectName: "bundleIdentifierWarningText"
            Layout.fillWidth: true
            text: root.content.warning ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.warning
            font.pixelSize: TextStyle.callout
            Accessible.ignored: true
        }
    }

    SafetyBanner {
        Layout.fillWidth: true
        title: qsTr("所有残留默认关闭")
        message: qsTr("只展示 Bundle Identifier 完全一致的固定路径。请确认不再需要登录状态、配置或本地数据后再勾选。")
        symbol: "hand.raised.fill"
    }

    ApplicationPlanRow {
        Layout.fillWidth: true
        content: root.content
        exportFeedback: root.exportFeedback
        refusalText: presenter.uninstallRefusalText
        exportAction: function() { root.exportAction() }
        uninstallAction: function() { root.uninstallAction() }
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("提示：正在运行的应用会被拒绝卸载；系统权限不足时会保留原文件并显示原因。")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
    }

    UninstallEvidenceSheet {
        id: evidenceSheet
        objectName: "evidenceSheet"
        readonly property bool raised: root.presentedEvidence !== undefined
        detail: root.presentedEvidence ?? ({})
        closeAction: function() { root.presentedEvidence = undefined }
        ignoreCandidateAction: function(residue) {
            root.presentedEvidence = undefined
            presenter.requestCandidateIgnore(residue)
        }
        ignorePathAction: function(residue) {
            root.presentedEvidence = undefined
            presenter.requestPathIgnore(residue)
        }
        onRaisedChanged: raised ? open() : close()
        // Closed by itself (Escape, a click outside): what it shows is let go. Closed because that
        // was let go already, it writes nothing, which would evaluate `raised` again inside its own
        // change.
        onClosed: if (raised) root.presentedEvidence = undefined
    }

    // The texts are taken when a request arrives, so that a closing dialog keeps showing them.
    IgnoreConfirmationDialog {
        id: ignoreDialog
        objectName: "ignoreDialog"
        parent: T.Overlay.overlay
        title: qsTr("确认忽略范围")
        onConfirmed: presenter.confirmIgnore()
        onCancelled: presenter.cancelIgnore()
    }
    Connections {
        target: presenter
        function onPendingIgnoreChanged() {
            if (presenter.hasPendingIgnore) {
                ignoreDialog.title = presenter.pendingIgnoreTitle
                ignoreDialog.message = presenter.pendingIgnoreMessage
                ignoreDialog.actionTitle = presenter.pendingIgnoreActionTitle
                ignoreDialog.open()
            } else {
                ignoreDialog.close()
            }
        }
    }

    ReviewAlertDialog {
        id: saveFailure
        objectName: "ignoreSaveFailureAlert"
        parent: T.Overlay.overlay
        readonly property QtObject list: presenter.ignoreList
        readonly property bool raised: list !== null && list.hasPersistenceError
        title: qsTr("忽略列表未能保存")
        // Taken when the error arrives, so that a closing alert keeps its text.
        onRaisedChanged: {
            if (raised) {
                message = list.persistenceError !== "" ? list.persistenceError : qsTr("当前规则未改变，请稍后重试。")
                open()
            } else {
                close()
            }
        }
        onAcknowledged: presenter.acknowledgePersistenceError()
    }
    Connections {
        target: saveFailure.list
        function onPersistenceErrorChanged() {
            if (saveFailure.raised)
                saveFailure.message = saveFailure.list.persistenceError
        }
    }
}
