import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// Shown while the selected files move to the Trash one by one: counts, a bar, what was moved and
// what was skipped or failed, the current path and a stop button that emits `cancelAction`. The
// fields are the execution progress of the cleanup engine, passed in by the page; the card keeps no
// state and draws no surface of its own.
ColumnLayout {
    id: root
    property string currentPath
    property real completedCount: 0
    property real totalCount: 0
    property real movedBytes: 0
    property real failureCount: 0
    signal cancelAction()

    readonly property var texts: CleanupWidgetTexts.progress(completedCount, totalCount, movedBytes, failureCount)
    readonly property string accessibleValue: texts.percentText

    spacing: 24

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                text: qsTr("正在移到废纸篓")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.title2
                font.weight: Font.Bold
            }
            Text {
                objectName: "cleanupProgressCountLine"
                text: root.texts.countLine
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
            }
        }
        SymbolButton {
            objectName: "cleanupProgressStop"
            text: qsTr("停止后续处理")
            symbol: "stop.fill"
            onClicked: root.cancelAction()
        }
    }

    ProgressBar {
        id: bar
        objectName: "cleanupProgressBar"
        Layout.fillWidth: true
        from: 0
        to: 1
        value: root.texts.fraction
        Accessible.name: qsTr("清理进度")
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
        ScanMetric {
            objectName: "cleanupMovedBytes"
            title: qsTr("已移入废纸篓")
            value: root.texts.movedBytesText
            symbol: "trash.fill"
        }
        ScanMetric {
            objectName: "cleanupFailureCount"
            title: qsTr("跳过或失败")
            value: root.texts.failureCountText
            symbol: "exclamationmark.shield"
        }
    }

    SelectableText {
        objectName: "cleanupCurrentPath"
        Layout.fillWidth: true
        text: root.currentPath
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
            text: qsTr("停止只会阻止后续文件；已经移入废纸篓的文件仍可在文件管理器中恢复。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
        }
    }
}
