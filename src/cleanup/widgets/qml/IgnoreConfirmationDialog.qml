import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Asks the user to confirm an exact ignore scope: the request's title and message, a button with its
// action title and "取消". Escape, a click outside and "取消" all report `cancelled`; the action
// button reports `confirmed`. Neither button is the default one, so Return does not confirm.
Dialog {
    id: dialog
    property string message
    property string actionTitle
    property bool confirming: false

    signal confirmed()
    signal cancelled()

    modal: true
    focus: true
    PopupCentring { target: dialog }
    width: Math.min(480, parent ? parent.width - 48 : 480)
    padding: 24
    topPadding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: confirming = false
    onClosed: if (!confirming) cancelled()

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: AppTheme.motionDuration("hover") }
        NumberAnimation { property: "scale"; from: AppTheme.reduceMotion ? 1 : 0.96; to: 1
                          duration: AppTheme.motionDuration("selection"); easing.type: AppTheme.motionEasing("selection") }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: AppTheme.motionDuration("hover") }
    }

    background: OverlaySurface {}
    OverlayPresence {
        popup: dialog
        name: dialog.title
        description: dialog.message
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    header: RowLayout {
        spacing: 8
        SymbolImage {
            Layout.leftMargin: 24
            Layout.topMargin: 22
            name: "eye.slash"
            size: 18
            color: AppTheme.accent
        }
        Text {
            objectName: "ignoreDialogTitle"
            Layout.fillWidth: true
            Layout.topMargin: 22
            Layout.rightMargin: 24
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.headline
            font.weight: Font.Bold
        }
    }
    contentItem: Text {
        objectName: "ignoreDialogMessage"
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.callout
        lineHeight: 1.15
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        SymbolButton {
            objectName: "ignoreCancelButton"
            Layout.bottomMargin: 20
            text: qsTr("取消")
            onClicked: dialog.close()
        }
        SymbolButton {
            objectName: "ignoreConfirmButton"
            FocusSafety.actsAtOnce: true
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            text: dialog.actionTitle
            symbol: "eye.slash"
            prominent: true
            onClicked: {
                dialog.confirming = true
                dialog.confirmed()
                dialog.close()
            }
        }
    }
}
