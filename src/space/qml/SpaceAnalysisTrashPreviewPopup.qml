import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// The read-only in-app preview of one large file, over the whole window while the file actions hold
// a preview; closing it ends the preview.
Popup {
    id: popup
    required property SpaceAnalysisTrashFileActions fileActions
    readonly property bool raised: fileActions.hasPreview
    readonly property var content: fileActions.preview

    objectName: "trashPreviewPopup"
    parent: T.Overlay.overlay
    PopupCentring { target: popup }
    width: parent ? Math.min(620, parent.width - 96) : 620
    height: parent ? Math.min(520, parent.height - 96) : 520
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onRaisedChanged: raised ? open() : close()
    onClosed: if (raised) fileActions.closePreview()
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.35) }
    background: OverlaySurface {}
    OverlayPresence {
        popup: popup
        name: qsTr("预览：%1").arg(popup.content.fileName ?? "")
        description: popup.contentItem ? popup.contentItem.factsText : ""
    }
    contentItem: FilePreviewPane {
        kind: popup.content.kind ?? "summary"
        fileName: popup.content.fileName ?? ""
        sizeText: popup.content.sizeText ?? ""
        kindText: popup.content.kindText ?? ""
        text: popup.content.text ?? ""
        picture: popup.content.picture
        note: popup.content.note ?? ""
        onCloseRequested: popup.close()
    }
}
