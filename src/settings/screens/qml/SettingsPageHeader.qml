import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings

// The settings page's title and caption, with "恢复默认设置", which puts the ordinary defaults back at
// once, without a confirmation, and leaves the ignore rules alone.
RowLayout {
    id: header
    signal restoreDefaults()

    spacing: 16

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 6
        Text {
            text: qsTr("设置")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 26
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("管理刷新频率、扫描范围、性能与隐私权限")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.secondaryText
            font.pixelSize: 13
        }
    }
    SettingsButton {
        objectName: "restoreDefaultsButton"
        FocusSafety.actsAtOnce: true
        Layout.alignment: Qt.AlignTop
        symbol: "arrow.counterclockwise"
        text: qsTr("恢复默认设置")
        help: qsTr("恢复刷新、扫描范围与性能设置；不会清除忽略规则")
        accessibleName: qsTr("恢复常规默认设置，不清除忽略规则")
        onClicked: header.restoreDefaults()
    }
}
