import QtQuick
import Mirelune.Style
import Mirelune.Settings

// Presents the privacy page modally over its host's window until "关闭", Escape or the window's own
// close button, then emits closed() once. The page gets a window of its own, at least 720 × 560, so
// that it keeps that size also over a settings window smaller than that. Each opening builds the
// page anew, so that every card starts collapsed.
Item {
    id: root
    readonly property bool shown: sheet.visible

    signal closed()

    // Opening it while it is open brings it forward.
    function open() {
        if (sheet.visible)
            sheet.raise()
        else
            sheet.show()
        sheet.requestActivate()
    }

    Window {
        id: sheet
        objectName: "privacySheetWindow"
        title: qsTr("隐私说明")
        flags: Qt.Dialog
        modality: Qt.WindowModal
        color: AppTheme.obsidian
        width: 760
        height: 640
        minimumWidth: 720
        minimumHeight: 560
        onVisibleChanged: if (!visible) root.closed()

        SheetWindowPresence { sheetWindow: sheet }

        AuroraBackground { anchors.fill: parent }
        Loader {
            anchors.fill: parent
            active: sheet.visible
            sourceComponent: PrivacyView {
                onDismissRequested: sheet.close()
            }
        }
    }
}
