import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// Shown while an uninstall moves its items to the Trash: the processed count, a bar, what was moved
// and what was skipped or failed, the item at hand and a stop button that emits `cancelAction`
// (never disabled, no confirmation: it only keeps later items where they are). `progress` is the
// view model's UninstallProgress; the card keeps no state and draws no surface of its own.
ColumnLayout {
    id: root
    property var progress
    signal cancelAction()

    readonly property var texts: UninstallCardTexts.progress(progress)
    readonly property string accessibleValue: texts.percentText

    spacing: 24

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: qsTr("正在移到废纸篓")
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title2
                font.weight: Font.Bold
            }
            Text {
                objectName: "uninstallProgressCountLine"
                Layout.fillWidth: true
                text: root.texts.countLine
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
            }
        }
        SymbolButton {
            objectName: "uninstallProgressStop"
            text: qsTr("停止后续处理")
            symbol: "stop.fill"
            onClicked: root.cancelAction()
        }
    }

    ProgressBar {
        id: bar
        objectName: "uninstallProgressBar"
        Layout.fillWidth: true
        from: 0
        to: 1
        value: root.texts.fraction
        Accessible.name: qsTr("卸载进度")
        Accessible.description: root.accessibleValue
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
                color: AppTheme.accent
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        UninstallMetric {
            objectName: "uninstallMovedBytes"
            title: qsTr("已移入废纸篓")
            value: root.texts.movedBytesText
            symbol: "trash.fill"
        }
        UninstallMetric {
            objectName: "uninstallFailureCount"
            title: qsTr("跳过或失败")
            value: root.texts.failureCountText
            symbol: "exclamationmark.shield"
        }
    }

    SelectableText {
        objectName: "uninstallCurrentPath"
        Layout.fillWidth: true
        text: root.texts.currentPath
        maximumLineCount: 2
        color: AppTheme.secondaryText
        font.family: TextStyle.monospaceFamily
        font.pixelSize: TextStyle.caption
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: "arrow.uturn.backward.circle"
            size: TextStyle.caption + 3
            color: AppTheme.secondaryText
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("停止只阻止后续项目；已经移动的内容仍可从废纸篓恢复。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
        }
    }
}
