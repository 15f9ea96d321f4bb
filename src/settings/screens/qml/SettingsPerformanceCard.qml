import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.Settings

// The controls of the "扫描性能" card: the speed of the size measurement as three segments (radio
// buttons to assistive technology, one Tab stop whose choice the arrow keys move), and whether
// background items and receipts are analysed.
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
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTr("容量统计速度")
            OptionGroup.enabled: true
            RowLayout {
                id: segments
                x: 3
                y: 3
                spacing: 2
                Repeater {
                    model: card.concurrencyOptions
                    // One radio button per speed: the chosen one is checked and drawn filled.
                    delegate: RadioButton {
                        id: segment
                        required property var modelData
                        readonly property bool chosen: card.settings !== null
                                                       && card.settings.measurementConcurrency === modelData.value
                        objectName: "measurementConcurrency_" + modelData.value
                        checked: chosen
                        // `checked` follows the setting alone; a press never unchecks another.
                        autoExclusive: false
                        implicitWidth: label.implicitWidth + 24
                        implicitHeight: 26
                        padding: 0
                        focusPolicy: Qt.TabFocus
                        hoverEnabled: true
                        text: modelData.title
                        Accessible.name: text
                        indicator: null
                        onClicked: {
                            if (card.settings)
                                card.settings.measurementConcurrency = modelData.value
                            checked = Qt.binding(() => segment.chosen)
                        }
                        background: Rectangle {
                            radius: 8
                            color: segment.chosen ? AppTheme.accent : "transparent"
                        }
                        contentItem: Text {
                            id: label
                            text: segment.text
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: segment.chosen ? AppTheme.obsidian
                                                  : segment.hovered ? AppTheme.primaryText : AppTheme.accent
                            font.pixelSize: 12
                            font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                            Accessible.ignored: true
                        }
                        FocusRing { radius: 10 }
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
