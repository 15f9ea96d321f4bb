import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// The confirmation that alone starts a move to the Trash, shared by the cleanable-items page and the
// uninstaller section; each gives its own title and message. The settings page asks it before it
// empties stored records, with a destructive button of its own (`confirmText`). "取消" holds the
// focus when the dialog opens and Escape cancels; the destructive button is never the default:
// Return, Enter and Space press only the button that has the focus, so files move only after a
// deliberate click or a key pressed on that button.
Popup {
    id: root
    property string title
    property string message
    property string confirmText: qsTr("移到废纸篓")
    signal confirmed()

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    // Over the whole window, whichever page opened it.
    PopupCentring { target: root; area: root.parent ? root.parent.Window.contentItem : null }
    width: Math.min(520, (parent ? parent.width : 520) - 64)
    padding: 28

    onOpened: cancelButton.forceActiveFocus(presence.initialFocusReason)

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0.01, 0.015, 0.05, AppTheme.reduceTransparency ? 0.85 : 0.6)
    }

    enter: Transition {
        ParallelAnimation {
            MotionAnimation { property: "opacity"; from: 0; to: 1; motion: "hover" }
            MotionAnimation { property: "scale"; from: AppTheme.reduceMotion ? 1 : 0.96; to: 1; motion: "selection" }
        }
    }
    exit: Transition {
        MotionAnimation { property: "opacity"; from: 1; to: 0; motion: "hover" }
    }

    background: OverlaySurface {
        radius: 18
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
    OverlayPresence {
        id: presence
        popup: root
        name: root.title
        description: root.message
    }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            SymbolImage {
                Layout.alignment: Qt.AlignTop
                name: "trash"
                size: TextStyle.title2 + 4
                color: AppTheme.warning
            }
            Text {
                objectName: "confirmationTitle"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title3
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
        }
        SelectableText {
            objectName: "confirmationMessage"
            Layout.fillWidth: true
            text: root.message
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.body
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12
            Item { Layout.fillWidth: true }
            SymbolButton {
                id: cancelButton
                objectName: "confirmationCancel"
                text: qsTr("取消")
                focusPolicy: Qt.StrongFocus
                onClicked: root.close()
            }
            SymbolButton {
                objectName: "confirmationMoveToTrash"
                FocusSafety.actsAtOnce: true
                text: root.confirmText
                symbol: "trash"
                prominent: true
                tint: AppTheme.danger
                focusPolicy: Qt.StrongFocus
                onClicked: {
                    root.close()
                    root.confirmed()
                }
            }
        }
    }
}
