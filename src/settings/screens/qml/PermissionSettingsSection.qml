import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings

// The permissions block of the settings page: one explained row per permission, with a request
// button in every status, and the buttons that show the first-run guide and the privacy page again.
// It starts no query and opens nothing itself: each press is handed to the host through
// openSettings(kind), reopenOnboarding() or showPrivacy().
ColumnLayout {
    id: section
    required property PermissionStatusViewModel viewModel
    // The host's sentence for each row, by stored word, when the desktop opened nothing for it.
    property var failureTexts: ({})
    signal openSettings(string kind)
    signal reopenOnboarding()
    signal showPrivacy()

    objectName: "permissionSettingsSection"
    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            text: qsTr("权限")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("两项权限均为可选，只在相关操作时申请；拒绝不影响其他功能。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: 11
        }
    }

    Repeater {
        model: PermissionScreen.kinds
        delegate: PermissionExplanationRow {
            required property string modelData
            Layout.fillWidth: true
            kind: modelData
            status: modelData === "notifications" ? section.viewModel.notificationStatus
                                                  : section.viewModel.fullDiskAccessStatus
            failureText: section.failureTexts[modelData] ?? ""
            onRequestPressed: kind => section.openSettings(kind)
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.12)
    }

    RowLayout {
        spacing: 8
        SettingsButton {
            id: reopenButton
            objectName: "reopenOnboardingButton"
            text: qsTr("重新查看首次使用")
            accessibleName: qsTr("重新查看首次使用三屏说明")
            accessibleHint: qsTr("重看不会申请任何权限，也不会改变您的设置")
            onClicked: {
                OnboardingOpener.control = reopenButton
                section.reopenOnboarding()
            }
        }
        SettingsButton {
            objectName: "showPrivacyButton"
            text: qsTr("查看隐私说明")
            accessibleName: qsTr("打开隐私说明")
            accessibleHint: qsTr("逐条列出声明与自行验证的方法")
            onClicked: section.showPrivacy()
        }
    }
}
