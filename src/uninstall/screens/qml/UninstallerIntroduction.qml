import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// What the uninstaller section shows before the first application scan: what the scan does, the
// button that starts it (Return starts it too, unless another control has the keyboard focus), the
// exact-match promise and the five steps of an uninstall behind a disclosure that starts collapsed.
// Keeps no state beyond the disclosure's.
ColumnLayout {
    id: root
    // Looked up once, when the introduction is built.
    readonly property var steps: [
        { title: qsTr("应用本体"), detail: qsTr("扫描 /Applications 与 ~/Applications"), symbol: "app.badge.checkmark" },
        { title: qsTr("身份信息"), detail: qsTr("读取版本、Bundle Identifier 与代码签名"), symbol: "checkmark.seal" },
        { title: qsTr("关联残留"), detail: qsTr("只检查 Bundle Identifier 完全一致的固定路径"), symbol: "point.3.connected.trianglepath.dotted" },
        { title: qsTr("后台关联"), detail: qsTr("只读核对登录项、代理、辅助工具与安装收据"), symbol: "gearshape.2" },
        { title: qsTr("可恢复卸载"), detail: qsTr("二次确认后移到废纸篓，不永久删除"), symbol: "trash" }
    ]
    signal startAction()

    spacing: 24

    // Return starts the scan unless another control holds the focus from the keyboard: that control
    // takes Return itself.
    Shortcut {
        readonly property Item focusedControl: root.Window.activeFocusItem
        sequences: ["Return", "Enter"]
        enabled: root.visible && (focusedControl === startButton || focusedControl?.visualFocus !== true)
        onActivated: root.startAction()
    }

    LiquidGlassSurface {
        Layout.fillWidth: true
        padding: 24
        radius: 18
        tint: AppTheme.indigo
        interactive: true

        RowLayout {
            width: parent.width
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: qsTr("扫描已安装应用")
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("读取身份与固定关联；选择应用后再决定残留。")
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.callout
                    wrapMode: Text.Wrap
                }
            }
            Item { Layout.minimumWidth: 16 }
            SymbolButton {
                id: startButton
                objectName: "startApplicationScanButton"
                text: qsTr("开始扫描")
                symbol: "magnifyingglass"
                prominent: true
                implicitHeight: 40
                onClicked: root.startAction()
            }
        }
    }

    SafetyBanner {
        Layout.fillWidth: true
        title: qsTr("拒绝模糊匹配")
        message: qsTr("不会因为文件名含有应用名称就判定为残留；所有残留默认不勾选。")
        symbol: "checkmark.shield.fill"
    }

    InformationDisclosure {
        objectName: "uninstallStepsDisclosure"
        Layout.fillWidth: true
        title: qsTr("查看扫描与卸载流程")
        summary: qsTr("身份核对、精确残留、后台关联和可恢复卸载")
        symbol: "list.number"
        tint: AppTheme.indigo

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                objectName: "uninstallSteps"
                model: root.steps
                delegate: ColumnLayout {
                    id: step
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    RowLayout {
                        objectName: "uninstallStep" + (step.index + 1)
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        Layout.bottomMargin: 8
                        spacing: 16
                        Accessible.role: Accessible.StaticText
                        Accessible.name: (step.index + 1) + " " + step.modelData.title + " " + step.modelData.detail
                        SymbolImage {
                            Layout.preferredWidth: 28
                            name: step.modelData.symbol
                            size: TextStyle.title3
                            color: AppTheme.indigo
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                Layout.fillWidth: true
                                text: step.modelData.title
                                textFormat: Text.PlainText
                                color: AppTheme.primaryText
                                font.pixelSize: TextStyle.body
                                font.weight: Font.Medium
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                            Text {
                                Layout.fillWidth: true
                                text: step.modelData.detail
                                textFormat: Text.PlainText
                                color: AppTheme.secondaryText
                                font.pixelSize: TextStyle.caption
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                        }
                        Rectangle {
                            implicitWidth: 24
                            implicitHeight: 24
                            radius: 12
                            color: AppTheme.recessedSurface
                            Text {
                                objectName: "uninstallStepNumber"
                                anchors.centerIn: parent
                                text: step.index + 1
                                textFormat: Text.PlainText
                                color: AppTheme.secondaryText
                                font.pixelSize: TextStyle.caption
                                font.weight: Font.DemiBold
                                Accessible.ignored: true
                            }
                        }
                    }
                    Rectangle {
                        objectName: "uninstallStepDivider"
                        visible: step.index < root.steps.length - 1
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Qt.rgba(1, 1, 1, 0.1)
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: qsTr("扫描只读取应用包和关联路径的元数据。大型应用的容量统计可能需要几秒钟。")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                wrapMode: Text.Wrap
            }
        }
    }
}
