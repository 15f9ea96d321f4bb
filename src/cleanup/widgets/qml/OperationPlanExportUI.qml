import QtQuick
import QtQuick.Dialogs
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The plan export's save panel. presentSavePanel() shows a new file dialog for each call, proposing
// the plan's file name; when the dialog closes the file is checked and written, and `saveFinished`
// reports the outcome (an operationPlanSaveResult) exactly once for that call. Help tips of the
// screen hide as the panel opens.
Item {
    id: root
    signal saveFinished(var result)

    function presentSavePanel(text, suggestedFilename) {
        OverlayState.noteOpening()
        const panel = panelComponent.createObject(root)
        panel.session.present(text, suggestedFilename)
        panel.open()
        return panel
    }

    Component {
        id: panelComponent
        FileDialog {
            id: dialog
            readonly property OperationPlanSaveSession session: OperationPlanSaveSession {}

            fileMode: FileDialog.SaveFile
            title: session.title
            acceptLabel: session.acceptLabel
            nameFilters: session.nameFilters
            defaultSuffix: session.defaultSuffix
            currentFolder: session.folder
            selectedFile: session.proposedFile
            onAccepted: session.accept(dialog.selectedFile)
            onRejected: session.reject()

            Connections {
                target: dialog.session
                function onFinished(result) {
                    root.saveFinished(result)
                    dialog.destroy()
                }
            }
        }
    }
}
