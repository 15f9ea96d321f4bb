import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The plan export's save panel. presentSavePanel() shows a new file dialog for each call, proposing
// the plan's file name; when the dialog closes the file is checked and written, and `saveFinished`
// reports the outcome (an operationPlanSaveResult) exactly once for that call.
//
// The dialog is Qt Quick's own file dialog, drawn inside the window. Once it shows, it is dressed in
// the style kit's colours (its path bar would otherwise be white on white) and the panel's message
// "只读审阅文件，不构成执行授权。" is placed in its header, under the path bar. Help tips of
// the screen hide as the panel opens.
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

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // The style kit's colours for every control of Qt's dialog; its parts do not all follow a change
    // of the dialog's own palette once they exist.
    function dressInColours(item) {
        if (item.palette !== undefined && item.palette !== null) {
            const colours = item.palette
            colours.window = AppTheme.dialogSurface
            colours.light = AppTheme.dialogRaisedSurface
            colours.base = AppTheme.obsidian
            colours.alternateBase = AppTheme.dialogRaisedSurface
            colours.button = AppTheme.dialogControl
            colours.mid = AppTheme.dialogEdge
            colours.dark = AppTheme.obsidian
            colours.shadow = "black"
            colours.windowText = AppTheme.primaryText
            colours.text = AppTheme.primaryText
            colours.buttonText = AppTheme.primaryText
            colours.brightText = AppTheme.primaryText
            colours.placeholderText = AppTheme.tertiaryText
            colours.highlight = Qt.alpha(AppTheme.accent, 0.35)
            colours.highlightedText = AppTheme.primaryText
        }
        const parts = item.children ?? []
        for (let i = 0; i < parts.length; ++i)
            dressInColours(parts[i])
    }

    // Finds the shown dialog through its title line, the one named part of Qt's dialog.
    function dress(session) {
        const message = session.message
        const overlay = T.Overlay.overlay
        const title = findNamed(overlay, "dialogTitleBarLabel")
        if (!title || findNamed(title.parent, "planExportMessage"))
            return
        const drawn = session.adoptDrawnDialog(title)
        if (!drawn)
            return
        dressInColours(drawn)
        let popupItem = title
        while (popupItem.parent && popupItem.parent !== overlay)
            popupItem = popupItem.parent
        dressInColours(popupItem)
        // The header holds the title and, after it, the path bar, whose frame Qt draws white.
        for (let i = 0; i < title.parent.children.length; ++i) {
            const part = title.parent.children[i]
            if (part !== title && part.background !== undefined && part.upButton !== undefined) {
                part.background.color = AppTheme.recessedSurface
                part.background.border.color = AppTheme.dialogEdge
                part.background.radius = 6
            }
        }
        messageComponent.createObject(title.parent, { text: message, width: Qt.binding(() => title.width) })
    }

    Component {
        id: messageComponent
        Text {
            objectName: "planExportMessage"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
        }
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
            onVisibleChanged: if (visible) Qt.callLater(root.dress, session)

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
