import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Health

// The trend block of the reminder settings: where the trend data is kept and how many points it
// holds, the clear button (which only asks for the confirmation) and the captions of a failed clear
// and of a sample that could not be saved.
ColumnLayout {
    id: root
    property QtObject viewModel
    property SystemHealthReminderSettingsPresenter presenter

    signal clearRequested()

    spacing: 8

    Text {
        text: qsTr("趋势数据")
        textFormat: Text.PlainText
        color: AppTheme.primaryText
        font.pixelSize: 14
        font.weight: Font.DemiBold
        Layout.fillWidth: true
    }

    InformationDisclosure {
        objectName: "storageDisclosure"
        title: qsTr("本机存储")
        summary: root.presenter ? root.presenter.trendSummary : ""
        symbol: "internaldrive"
        tint: AppTheme.accent
        Layout.fillWidth: true

        Text {
            objectName: "storageSentence"
            text: root.presenter ? root.presenter.storageSentence : ""
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("趋势数据存储说明")
            Accessible.description: root.presenter ? root.presenter.storageAccessibleValue : ""
        }
    }

    HealthSymbolButton {
        objectName: "clearTrendsButton"
        text: qsTr("清空趋势数据")
        symbol: "trash.slash"
        // The spoken value, then the hint.
        hint: (root.presenter ? root.presenter.clearAccessibleValue : "") + "，"
              + qsTr("清空后趋势数据变为零采样点且不可撤销；不会删除任何用户文件")
        onClicked: root.clearRequested()
    }

    Text {
        objectName: "clearFailedCaption"
        visible: root.viewModel !== null && root.viewModel.trendClearFailed
        text: qsTr("清空失败：趋势数据未被删除，可重试。")
        textFormat: Text.PlainText
        color: AppTheme.danger
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("趋势清空失败提示")
        Accessible.description: qsTr("清空失败，趋势数据未被删除，可重试")
    }

    Text {
        objectName: "persistDegradedCaption"
        visible: root.viewModel !== null && root.viewModel.trendPersistDegraded
        text: qsTr("最近一次采样未成功保存到本机；重启后趋势将缺少该采样点。")
        textFormat: Text.PlainText
        color: AppTheme.warning
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("趋势采样保存失败提示")
        Accessible.description: qsTr("最近一次采样未成功保存到本机；重启后趋势将缺少该采样点")
    }
}
