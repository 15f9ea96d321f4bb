import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Cleanup.Screens

// Shown while the scan runs: the location being read and the stage, the files inspected and the
// space found so far, a bar over the fixed locations and the button (or Escape) that cancels the
// scan. `progress` is the view model's published scan progress; the card keeps no state.
LiquidGlassSurface {
    id: root
    property var progress: ({})
    property bool reduceMotion: AppTheme.reduceMotion
    readonly property var texts: CleanupScreenTexts.scanProgress(progress)
    signal cancelAction()

    padding: 24
    radius: 18
    tint: AppTheme.accent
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
            spacing: 24
            ScanFocusOrb {
                objectName: "scanFocusOrb"
                fraction: root.texts.fraction
                reduceMotion: root.reduceMotion
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "scanProgressTitle"
                    Layout.fillWidth: true
                    text: qsTr("正在扫描：") + root.texts.currentLocation
                    textFormat: Text.PlainText
                    color: AppTheme.primaryText
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "scanProgressStage"
                    Layout.fillWidth: true
                    text: root.texts.stageText
                    textFormat: Text.PlainText
                    color: AppTheme.secondaryText
                    font.pixelSize: TextStyle.caption
                }
            }
            SymbolButton {
                objectName: "cancelScanButton"
                text: qsTr("取消扫描")
                symbol: "xmark"
                onClicked: root.cancelAction()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ScanMetric {
                objectName: "inspectedFiles"
                title: qsTr("已检查文件")
                value: root.texts.inspectedText
                symbol: "doc.text.magnifyingglass"
            }
            ScanMetric {
                objectName: "foundSpace"
                title: qsTr("发现候选空间")
                value: root.texts.candidateBytesText
                symbol: "externaldrive.badge.checkmark"
            }
        }

        ProgressBar {
            id: bar
            objectName: "scanProgressBar"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: root.texts.fraction
            Accessible.name: qsTr("扫描位置进度")
            Accessible.description: root.texts.percentText
            Behavior on value {
                NumberAnimation {
                    duration: root.reduceMotion ? 10 : 200
                    easing.type: root.reduceMotion ? Easing.Linear : Easing.OutQuad
                }
            }
            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.1)
            }
            contentItem: Item {
                implicitHeight: 6
                Rectangle {
                    width: bar.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: AppTheme.accent }
                        GradientStop { position: 1; color: Qt.tint(AppTheme.accent, Qt.alpha(AppTheme.violet, 0.45)) }
                    }
                }
            }
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("可随时取消；扫描不会改动磁盘内容。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
        }
    }
}
