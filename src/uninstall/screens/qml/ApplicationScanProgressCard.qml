import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// Shown while the application scan runs: the path being inspected (cut after two lines), how many
// applications were found and measured, and the button (or Escape) that cancels the scan; pressing
// it again is harmless. `progress` is the view model's {currentPath, discoveredCount, measuredCount};
// the card keeps no state.
LiquidGlassSurface {
    id: root
    property var progress: ({})
    signal cancelAction()

    padding: 24
    radius: 18
    tint: AppTheme.indigo
    interactive: false

    Shortcut {
        sequence: "Escape"
        enabled: root.visible
        onActivated: root.cancelAction()
    }

    ColumnLayout {
        width: root.availableWidth
        spacing: 24

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            BusyIndicator {
                objectName: "applicationScanIndicator"
                running: root.visible
                implicitWidth: 40
                implicitHeight: 40
                Accessible.name: qsTr("应用扫描进行中")
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: qsTr("正在检查应用")
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "applicationScanCurrentPath"
                    Layout.fillWidth: true
                    text: root.progress.currentPath ?? ""
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                    font.family: "monospace"
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            SymbolButton {
                objectName: "cancelApplicationScanButton"
                text: qsTr("取消扫描")
                symbol: "xmark"
                implicitHeight: 40
                onClicked: root.cancelAction()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            UninstallMetric {
                objectName: "discoveredApplications"
                Layout.fillWidth: true
                title: qsTr("已发现应用")
                value: UninstallViewTexts.count(root.progress.discoveredCount ?? 0)
                symbol: "square.grid.2x2"
            }
            UninstallMetric {
                objectName: "measuredApplications"
                Layout.fillWidth: true
                title: qsTr("已统计容量")
                value: UninstallViewTexts.count(root.progress.measuredCount ?? 0)
                symbol: "ruler"
            }
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("扫描不会启动、退出、移动或修改任何应用。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
        }
    }
}
