import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.Cleanup.Widgets
import Mirelune.Settings

// The space-change records card: the recording switch, how many records are kept and in what
// condition, the clear button with its confirmation and failure notice, and what a record holds.
// Turning recording off deletes nothing; clearing always asks first.
ColumnLayout {
    id: section
    property AppSettings settings
    property QtObject history
    readonly property alias presenter: records

    objectName: "spaceChangeRecordsSection"
    spacing: 12

    SpaceChangeRecordsPresenter {
        id: records
        history: section.history
        onShowsConfirmationChanged: {
            if (showsConfirmation)
                confirmation.open()
        }
    }

    SettingsSwitchRow {
        objectName: "spaceChangeRecording"
        Layout.fillWidth: true
        title: qsTr("记录空间分析的变化")
        accessibleHint: qsTr("关闭只停止新增记录，不删除既有记录，也不会触发扫描")
        isOn: section.settings ? section.settings.spaceChangeRecordingEnabled : false
        onFlipped: on => { if (section.settings) section.settings.spaceChangeRecordingEnabled = on }
    }

    SettingsDivider {}

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "spaceChangeCountLine"
                Layout.fillWidth: true
                text: records.countLine
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 13
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("最多保留最近 30 条且不超过 90 天")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: AppTheme.secondaryText
                font.pixelSize: 11
            }
        }

        SettingsButton {
            objectName: "spaceChangeClearButton"
            FocusSafety.actsAtOnce: true
            Layout.alignment: Qt.AlignVCenter
            text: qsTr("清除空间变化记录")
            symbol: "trash"
            enabled: records.canClear
            accessibleName: qsTr("清除空间变化记录")
            accessibleValue: records.clearAccessibleValue
            accessibleHint: qsTr("需要二次确认；清除后从下一次成功扫描重新开始记录")
            onClicked: records.requestClear()
        }
    }

    // The condition and failure lines wrap under the count, across the card.
    Text {
        objectName: "spaceChangeConditionLine"
        Layout.fillWidth: true
        visible: records.conditionText !== ""
        text: records.conditionText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.warning
        font.pixelSize: 11
    }
    Text {
        objectName: "spaceChangeClearFailure"
        Layout.fillWidth: true
        visible: records.clearFailed
        text: qsTr("清除失败：记录未被删除，可重试。")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.danger
        font.pixelSize: 11
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("清除失败提示")
        Accessible.description: qsTr("清除失败，记录未被删除，可重试")
    }

    InformationDisclosure {
        objectName: "spaceChangeDisclosure"
        Layout.fillWidth: true
        title: qsTr("记录了什么")
        summary: qsTr("只保存类别统计与匿名范围标识")
        symbol: "lock.shield"
        tint: AppTheme.accent
        Text {
            Layout.fillWidth: true
            text: qsTr("变化记录只保存在本机应用自身的数据目录%1，包含：加盐后的匿名范围标识、七个类别各自的容量与条目数、扫描完成时间、覆盖与精度标志、记录格式与规则版本号。不保存任何路径、文件名、目录名、应用名或文件清单；不联网、不上传。")
                .arg(section.history ? qsTr("（%1）").arg(section.history.shownFolder) : "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: 11
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("空间变化记录隐私说明")
            Accessible.description: text
        }
    }

    TrashConfirmationDialog {
        id: confirmation
        objectName: "spaceChangeClearConfirmation"
        parent: T.Overlay.overlay
        title: records.confirmationTitle
        message: qsTr("此操作不可撤销。清除后将从下一次成功扫描重新开始记录。")
        confirmText: qsTr("确认清除")
        onConfirmed: records.confirmClear()
        onClosed: records.dismissConfirmation()
    }
}
