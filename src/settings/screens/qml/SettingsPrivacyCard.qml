import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings

// The controls of the "隐私与安全" card: the promise of local processing, and the Full Disk Access row
// whose button opens the privacy and security settings, with the sentence said when nothing opened.
ColumnLayout {
    id: card
    // What the page says when the desktop opened no settings for the button; empty otherwise.
    property string failureText
    signal openPrivacySettings()

    spacing: 12

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: localLine.text
        SymbolImage {
            name: "checkmark.shield.fill"
            size: 15
            color: AppTheme.healthy
        }
        Text {
            id: localLine
            Layout.fillWidth: true
            text: qsTr("文件路径与扫描结果始终在本机处理")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.healthy
            font.pixelSize: 13
            Accessible.ignored: true
        }
    }
    SettingsDivider {}
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                Layout.fillWidth: true
                elide: Text.ElideRight
                text: qsTr("完全磁盘访问")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 13
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("仅在读取受保护目录时需要")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.secondaryText
                font.pixelSize: 11
            }
        }
        SettingsButton {
            objectName: "openPrivacySettingsButton"
            Layout.alignment: Qt.AlignVCenter
            symbol: "gear"
            text: qsTr("打开系统设置")
            accessibleHint: qsTr("只在您点击时才跳转系统设置；应用不会自动跳转")
            onClicked: card.openPrivacySettings()
        }
    }
    ActionFailureNote {
        objectName: "privacySettingsFailure"
        Layout.fillWidth: true
        text: card.failureText
    }
}
