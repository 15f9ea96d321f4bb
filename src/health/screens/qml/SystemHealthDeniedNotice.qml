import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The notice shown while notifications are refused and a reminder is on: enabled reminders still
// appear inside the application, and System Settings opens only when the user presses the button.
RowLayout {
    id: root

    signal openSettingsRequested()

    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("通知权限未授权说明")
    Accessible.description: qsTr("已开启的提醒仍会显示在本应用内，但不会弹出系统通知；可打开系统设置开启通知")

    SymbolImage {
        name: "bell.slash"
        color: AppTheme.warning
        Layout.alignment: Qt.AlignTop
    }
    Text {
        text: qsTr("通知权限未授权：已开启的提醒仍会显示在本应用内，但不会弹出系统通知。")
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.ignored: true
    }
    MenuPanelButton {
        objectName: "openNotificationSettingsButton"
        text: qsTr("打开系统设置")
        hint: qsTr("只在您点击时跳转系统设置；应用不会自动跳转")
        Accessible.name: qsTr("打开系统设置的通知页")
        Layout.alignment: Qt.AlignVCenter
        onClicked: root.openSettingsRequested()
    }
}
