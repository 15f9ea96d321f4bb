import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The reminder and trend block of the settings page: the four reminder switches behind the permission
// gate, the notice on refused notifications, where the trend data is kept and how many points it
// holds, and the clearing of the trend data after a confirmation. It owns no data: the host hands in
// the shared health model, the notification delivery and the services it built for this page.
ColumnLayout {
    id: root
    property QtObject viewModel
    property QtObject delivery
    property SystemHealthReminderSettingsServices services
    readonly property alias gate: reminderGate
    readonly property alias presenter: sectionPresenter

    spacing: 16

    SystemHealthReminderSettingsPresenter {
        id: sectionPresenter
        viewModel: root.viewModel
        delivery: root.delivery
    }

    SystemHealthReminderGate {
        id: reminderGate
        viewModel: root.viewModel
        delivery: root.delivery
        services: root.services
        shown: root.visible
    }

    ColumnLayout {
        spacing: 4
        Layout.fillWidth: true
        Text {
            text: qsTr("系统健康提醒")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            Layout.fillWidth: true
        }
        Text {
            text: qsTr("默认关闭；开启后只依据持续状态触发，系统不会静默关闭。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    ColumnLayout {
        spacing: 8
        Layout.fillWidth: true
        Repeater {
            model: sectionPresenter.kindRows
            delegate: SystemHealthReminderSwitchRow {
                required property var modelData
                objectName: "reminderRow_" + modelData.kind
                row: modelData
                presenter: sectionPresenter
                isOn: sectionPresenter.enabledKinds.indexOf(modelData.kind) >= 0
                Layout.fillWidth: true
                onToggled: on => reminderGate.handleReminderToggle(on, modelData.kind)
            }
        }
    }

    SystemHealthDeniedNotice {
        objectName: "deniedNotice"
        visible: sectionPresenter.showsDeniedRestrictionNotice
        Layout.fillWidth: true
        onOpenSettingsRequested: reminderGate.openNotificationSettings()
    }

    ActionFailureNote {
        objectName: "notificationSettingsFailure"
        Layout.fillWidth: true
        text: reminderGate.settingsFailureText
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.12)
    }

    SystemHealthTrendStorageBlock {
        viewModel: root.viewModel
        presenter: sectionPresenter
        Layout.fillWidth: true
        onClearRequested: clearConfirmation.open()
    }

    SystemHealthTrendClearConfirmation {
        id: clearConfirmation
        onConfirmed: sectionPresenter.clearTrends()
    }

    SystemHealthReminderGateAlert {
        gate: reminderGate
    }
}
