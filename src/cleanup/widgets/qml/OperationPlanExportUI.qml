import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The plan export's save panel. presentSavePanel() shows a new panel for each call, proposing the
// plan's file name in the documents folder; when the panel closes the file is checked and written,
// and `saveFinished` reports the outcome (an operationPlanSaveResult) exactly once for that call.
//
// The desktop portal's save dialog is asked first; while it is open, the panel's message
// "只读审阅文件，不构成执行授权。" stands over the window, since the portal's dialog has no room for
// it. Where no portal answers, the style kit's own chooser opens in its save mode, with the message
// under its title. Help tips of the screen hide as the panel opens.
Item {
    id: root
    // The name of the D-Bus connection on which the desktop portal is asked; the session bus when empty.
    property string portalConnection
    // The session of the latest panel, whose portal dialog the message stands beside.
    property OperationPlanSaveSession portalSession: null
    signal saveFinished(var result)

    function presentSavePanel(text, suggestedFilename) {
        OverlayState.noteOpening()
        const panel = panelComponent.createObject(root)
        portalSession = panel.session
        panel.session.present(text, suggestedFilename)
        panel.session.choose()
        return panel
    }

    // The portal's dialog stands apart from the window and has no room for the message: it stands
    // over the window while that dialog is open.
    Popup {
        id: portalMessage
        objectName: "planExportPortalMessage"
        parent: T.Overlay.overlay
        visible: root.portalSession !== null && root.portalSession.portalOpen
        x: Math.round((parent.width - width) / 2)
        y: 24
        width: Math.min(parent.width - 48, 480)
        padding: 16
        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        background: OverlaySurface {}
        // Read as the note's description.
        contentItem: Text {
            text: root.portalSession ? root.portalSession.message : ""
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.ignored: true
        }
        OverlayPresence {
            popup: portalMessage
            name: root.portalSession ? root.portalSession.title : ""
            description: root.portalSession ? root.portalSession.message : ""
        }
    }

    Component {
        id: panelComponent
        FolderChooserDialog {
            id: panel
            readonly property OperationPlanSaveSession session: OperationPlanSaveSession {
                portalConnection: root.portalConnection
            }

            objectName: "planExportPanel"
            savesFile: true
            title: session.title
            message: session.message
            acceptLabel: session.acceptLabel
            acceptSymbol: "doc.badge.arrow.up"
            cancelDescription: qsTr("关闭面板，不创建计划文件")
            startPath: session.folderPath
            defaultSuffix: session.defaultSuffix
            proposedFileName: session.proposedFilename
            onFileChosen: fileUrl => session.accept(fileUrl)
            onCancelled: session.reject()

            Connections {
                target: panel.session
                function onOwnPanelRequested() {
                    panel.begin()
                }
                function onFinished(result) {
                    if (root.portalSession === panel.session)
                        root.portalSession = null
                    root.saveFinished(result)
                    panel.destroy()
                }
            }
        }
    }
}
