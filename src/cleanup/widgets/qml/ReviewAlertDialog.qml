import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A small modal alert of the review sheets and the detail panes with one button "好", which Return and Escape also press.
// However it is closed (the button, a key or a click outside), it reports `acknowledged` once, so
// the owner can clear what raised it.
Dialog {
    id: dialog
    property string message

    signal acknowledged()

    modal: true
    focus: true
    PopupCentring { target: dialog }
    width: Math.min(420, parent ? parent.width - 48 : 420)
    padding: 24
    topPadding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: acknowledged()

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: AppTheme.motionDuration("hover") }
        NumberAnimation { property: "scale"; from: AppTheme.reduceMotion ? 1 : 0.96; to: 1
                          duration: AppTheme.motionDuration("selection"); easing.type: AppTheme.motionEasing("selection") }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: AppTheme.motionDuration("hover") }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: dialog.opened
        onActivated: dialog.close()
    }

    background: OverlaySurface {}
    OverlayPresence {
        popup: dialog
        name: dialog.title
        description: dialog.message
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    header: Text {
        objectName: "alertTitle"
        topPadding: 22
        leftPadding: 24
        rightPadding: 24
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.headline
        font.weight: Font.Bold
    }
    contentItem: Text {
        objectName: "alertMessage"
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.callout
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        SymbolButton {
            objectName: "alertOkButton"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            text: qsTr("好")
            prominent: true
            onClicked: dialog.close()
        }
    }
}
