import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The permission gate's alert: open while the gate names an alert, with the gate's title, message and
// buttons (the last one cancels). However it closes (a button, Escape), the gate forgets the alert.
Dialog {
    id: dialog
    property SystemHealthReminderGate gate

    readonly property bool wanted: gate !== null && gate.gateDialog !== ""

    objectName: "reminderGateAlert"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    PopupCentring { target: dialog }
    width: Math.min(460, parent ? parent.width - 48 : 460)
    padding: 24
    topPadding: 12
    closePolicy: Popup.CloseOnEscape
    title: gate ? gate.gateTitle : ""
    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: {
        if (wanted)
            open()
    }
    onClosed: {
        if (gate)
            gate.closeGate()
    }

    background: OverlaySurface {}
    OverlayPresence {
        popup: dialog
        role: Accessible.AlertMessage
        name: dialog.title
        description: dialog.gate ? dialog.gate.gateMessage : ""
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
        font.pixelSize: 14
        font.weight: Font.Bold
    }
    contentItem: Text {
        objectName: "alertMessage"
        text: dialog.gate ? dialog.gate.gateMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: 12
        lineHeight: 1.15
    }
    footer: Flow {
        objectName: "alertButtons"
        layoutDirection: Qt.RightToLeft
        spacing: 8
        rightPadding: 24
        leftPadding: 24
        bottomPadding: 20
        Repeater {
            model: dialog.gate ? dialog.gate.gateButtons : []
            delegate: HealthSymbolButton {
                required property var modelData
                required property int index
                objectName: "gateButton" + index
                text: modelData.text
                onClicked: dialog.gate.perform(modelData.action)
            }
        }
    }
}
