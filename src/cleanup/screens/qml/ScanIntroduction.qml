import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Screens

// What the page shows before the first scan: what a scan does, the button that starts it (Return
// starts it too), the safety promise, and the four places it reads, behind a disclosure.
ColumnLayout {
    id: root
    readonly property var scopes: CleanupScreenTexts.introductionScopes()
    signal startAction()

    spacing: 24

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.visible
        onActivated: root.startAction()
    }

    LiquidGlassSurface {
        Layout.fillWidth: true
        padding: 24
        radius: 18
        tint: AppTheme.accent
        interactive: true

        RowLayout {
            width: parent.width
            spacing: 24
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: qsTr("扫描 4 个位置")
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("只读检查文件信息；扫描完成后再逐项选择。")
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.callout
                    wrapMode: Text.Wrap
                }
            }
            Item { Layout.minimumWidth: 16 }
            SymbolButton {
                objectName: "startScanButton"
                text: qsTr("开始扫描")
                symbol: "sparkle.magnifyingglass"
                prominent: true
                implicitHeight: 40
                Accessible.description: qsTr("只读取四个用户目录中的文件元数据")
                onClicked: root.startAction()
            }
        }
    }

    SafetyBanner {
        Layout.fillWidth: true
        title: qsTr("默认不勾选，清理可恢复")
        message: qsTr("扫描只读取元数据。扫描后由您逐项勾选，并在二次确认后移到废纸篓；不会永久删除。")
        symbol: "hand.raised.fill"
    }

    InformationDisclosure {
        objectName: "scanScopeDisclosure"
        Layout.fillWidth: true
        title: qsTr("查看扫描范围")
        summary: qsTr("缓存、日志、崩溃报告和下载的安装包")
        symbol: "folder.badge.gearshape"
        tint: AppTheme.accent

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16
            Repeater {
                model: root.scopes
                delegate: ScanScopeRow {
                    required property var modelData
                    required property int index
                    objectName: "scanScope" + index
                    Layout.fillWidth: true
                    title: modelData.title
                    locationText: modelData.locationText
                    risk: modelData.risk
                }
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("扫描时间取决于缓存和下载目录中的文件数量。")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                wrapMode: Text.Wrap
            }
        }
    }
}
