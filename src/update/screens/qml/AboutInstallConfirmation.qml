import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Update

// The alert that asks before a verified update replaces the installed application. "安装" starts
// the install; "取消", which Escape also presses, discards the package. Neither is the default
// button. The message is shown only while the package waits for this answer.
Dialog {
    id: dialog
    property AboutPagePresenter presenter
    readonly property string message: presenter ? presenter.confirmationMessage : ""

    signal installChosen()
    signal cancelChosen()

    title: qsTr("安装更新")
    PopupCentring { target: dialog }
    width: Math.min(400, parent ? parent.width - 32 : 400)
    modal: true
    focus: true
    padding: 20
    topPadding: 16
    closePolicy: Popup.NoAutoClose

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: dialog.opened
        onActivated: dialog.cancelChosen()
    }

    background: OverlaySurface {}
    OverlayPresence {
        popup: dialog
        name: dialog.title
        description: dialog.message
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    header: Text {
        objectName: "about.installConfirmTitle"
        topPadding: 18
        leftPadding: 20
        rightPadding: 20
        text: dialog.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.primaryText
        font.pixelSize: TextStyle.headline
        font.weight: Font.Bold
    }
    contentItem: Text {
        objectName: "about.installConfirmMessage"
        visible: dialog.message !== ""
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.callout
    }
    footer: RowLayout {
        spacing: 12
        Item { Layout.fillWidth: true }
        SymbolButton {
            objectName: "about.installCancel"
            Layout.bottomMargin: 16
            text: qsTr("取消")
            Accessible.description: qsTr("丢弃已下载的更新")
            onClicked: dialog.cancelChosen()
        }
        SymbolButton {
            objectName: "about.installConfirm"
            FocusSafety.actsAtOnce: true
            Layout.rightMargin: 20
            Layout.bottomMargin: 16
            text: qsTr("安装")
            Accessible.description: qsTr("替换当前应用；如失败会自动恢复当前版本")
            onClicked: dialog.installChosen()
        }
    }
}
