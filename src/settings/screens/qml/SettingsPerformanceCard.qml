import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.Settings

// The controls of the "扫描性能" card: the speed of the size measurement as three segments, and
// whether background items and receipts are analysed.
ColumnLayout {
    id: card
    property AppSettings settings
    // {value, title} for each speed, slowest first.
    property var concurrencyOptions: []

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: qsTr("容量统计速度")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppTheme.primaryText
            font.pixelSize: 13
            Accessible.ignored: true
        }
        Rectangle {
            objectName: "measurementConcurrencyPicker"
            implicitWidth: segments.implicitWidth + 6
            implicitHeight: segments.implicitHeight + 6
            radius: 9
            color: AppTheme.recessedSurface
            Accessible.role: Accessible.PageTabList
            Accessible.name: qsTr("容量统计速度")
            RowLayout {
                id: segments
                x: 3
                y: 3
                spacing: 2
                Repeater {
                    model: card.concurrencyOptions
                    delegate: SettingsButton {
                        required property var modelData
                        readonly property bool chosen: card.settings !== null
                                                       && card.settings.measurementConcurrency === modelData.value
                        objectName: "measurementConcurrency_" + modelData.value
                        look: chosen ? "prominent" : "borderless"
                        implicitHeight: 26
                        text: modelData.title
                        accessibleValue: chosen ? qsTr("已选择") : ""
                        onClicked: if (card.settings) card.settings.measurementConcurrency = modelData.value
                    }
                }
            }
        }
    }
    SettingsDivider {}
    SettingsSwitchRow {
        objectName: "analyzeAssociatedComponents"
        Layout.fillWidth: true
        title: qsTr("分析登录项、后台代理和安装收据")
        isOn: card.settings ? card.settings.analyzeAssociatedComponents : false
        onFlipped: on => { if (card.settings) card.settings.analyzeAssociatedComponents = on }
    }
}
