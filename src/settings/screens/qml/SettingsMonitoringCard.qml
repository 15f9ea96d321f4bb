import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.Space
import Mirelune.Settings

// The controls of the "状态监测" card: automatic refresh, its interval (kept, but not offered, while
// automatic refresh is off) and how the interval adapts.
ColumnLayout {
    id: card
    property AppSettings settings

    spacing: 12

    SettingsSwitchRow {
        objectName: "autoRefreshDashboard"
        Layout.fillWidth: true
        title: qsTr("自动刷新本机状态")
        isOn: card.settings ? card.settings.autoRefreshDashboard : false
        onFlipped: on => { if (card.settings) card.settings.autoRefreshDashboard = on }
    }
    SettingsDivider {}
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: qsTr("刷新间隔")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 13
            opacity: picker.enabled ? 1 : AppTheme.disabledOpacity
            Accessible.ignored: true
        }
        SpaceAnalysisChoiceBox {
            id: picker
            objectName: "dashboardRefreshPicker"
            Layout.preferredWidth: 150
            enabled: card.settings ? card.settings.autoRefreshDashboard : false
            options: card.settings ? card.settings.dashboardRefreshOptions.map(option => ({ value: option.id, title: option.title })) : []
            chosenValue: card.settings ? card.settings.dashboardRefreshPreference : ""
            accessibleName: qsTr("刷新间隔")
            accessibleValue: displayText
            onPicked: value => { if (card.settings) card.settings.dashboardRefreshPreference = value }
        }
    }
    InformationDisclosure {
        objectName: "refreshRuleDisclosure"
        Layout.fillWidth: true
        title: qsTr("刷新规则")
        summary: qsTr("系统会根据前台、后台、锁屏、低电量和扫描状态调整间隔")
        symbol: "timer"
        tint: AppTheme.accent
        Accessible.description: ruleText.text
        Text {
            id: ruleText
            Layout.fillWidth: true
            text: qsTr("自动（自适应）：跟随系统状态调整，前台基础 5 秒；固定档作为基础间隔，在后台、锁屏、低电量或扫描时仍会进一步放宽。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.secondaryText
            font.pixelSize: 11
        }
    }
}
