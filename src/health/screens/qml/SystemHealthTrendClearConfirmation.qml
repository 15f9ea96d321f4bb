import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The confirmation before the trend data is emptied: a destructive button that is never the default
// one, and "取消", which Escape also presses. `confirmed` is emitted only by the destructive button.
Dialog {
    id: dialog

    signal confirmed()

    objectName: "trendClearConfirmation"
    parent: T.Overlay.overlay
    modal: true
    focus: true
    PopupCentring { target: dialog }
    // Sized by the window's overlay, never by the section it is declared in, whose width a layout
    // may still be settling.
    width: Math.min(440, T.Overlay.overlay ? T.Overlay.overlay.width - 48 : 440)
    padding: 24
    topPadding: 12
    closePolicy: Popup.CloseOnEscape
    title: qsTr("清空趋势数据？")

    background: OverlaySurface {}
    OverlayPresence {
        popup: dialog
        role: Accessible.AlertMessage
        name: dialog.title
        description: message.text
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    header: Text {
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
        id: message
        text: qsTr("将把本机趋势文档重写为零采样点。该操作不可撤销，但不会删除任何用户文件。")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: 12
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        HealthSymbolButton {
            objectName: "confirmClearButton"
            FocusSafety.actsAtOnce: true
            text: qsTr("清空趋势数据")
            textColor: AppTheme.danger
            Layout.bottomMargin: 20
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
        HealthSymbolButton {
            objectName: "cancelClearButton"
            text: qsTr("取消")
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            onClicked: dialog.close()
        }
    }
}
