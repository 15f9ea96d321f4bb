import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// The scan controls: start (also Return while it is enabled), cancel and clear, the progress of a
// running scan and the folders the next scan will read. None asks for confirmation.
SpaceAnalysisCard {
    id: root
    required property SpaceAnalysisScopePresenter presenter

    Accessible.role: Accessible.Grouping

    SymbolButton {
        objectName: "startScan"
        Layout.fillWidth: true
        prominent: true
        symbol: "play.circle"
        text: qsTr("开始扫描")
        enabled: root.presenter.canStartScan
        Accessible.name: qsTr("开始扫描空间分析范围")
        Accessible.description: qsTr("只读取目录与文件元数据；不移动、不删除、不修改任何文件") + "，"
                                + root.presenter.startScanValue
        onClicked: root.presenter.startScan()
    }

    // Return starts the scan unless the keyboard has put the focus on a control that takes Return
    // itself (a button, option, tick box, row or combo box, its focus ring showing) or a text field
    // has it: then the key is that control's. A control focused by a click leaves Return to the scan.
    Shortcut {
        readonly property Item focused: root.Window.activeFocusItem
        sequence: "Return"
        enabled: root.visible && root.presenter.canStartScan
                 && !((focused instanceof T.Control && focused.visualFocus)
                      || focused instanceof TextInput || focused instanceof TextEdit)
        onActivated: root.presenter.startScan()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        SymbolButton {
            objectName: "cancelScan"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            symbol: "stop.circle"
            text: qsTr("取消扫描")
            enabled: root.presenter.canCancelScan
            Accessible.name: qsTr("取消空间分析扫描")
            Accessible.description: qsTr("取消后保留已完成的部分结果，不访问或修改目录内容") + "，"
                                    + root.presenter.cancelScanValue
            onClicked: root.presenter.cancelScan()
        }
        SymbolButton {
            objectName: "clearResult"
            FocusSafety.actsAtOnce: true
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            symbol: "trash.slash"
            text: qsTr("清除结果")
            enabled: root.presenter.canClearResult
            Accessible.name: qsTr("清除空间分析结果")
            Accessible.description: qsTr("只清空内存中的分析结果，不会访问或删除目录内容") + "，"
                                    + root.presenter.clearResultValue
            onClicked: root.presenter.clearResult()
        }
    }

    ColumnLayout {
        objectName: "scanningIndicator"
        visible: root.presenter.isScanning
        Layout.fillWidth: true
        spacing: 8
        Accessible.role: Accessible.ProgressBar
        Accessible.name: qsTr("空间分析扫描进行中")
        Accessible.description: qsTr("可随时取消；取消后保留已完成的部分结果") + "，" + root.presenter.progressText

        ProgressBar {
            Layout.fillWidth: true
            indeterminate: true
            palette.dark: AppTheme.accent
            palette.midlight: AppTheme.recessedSurface
            Accessible.ignored: true
        }
        Text {
            objectName: "progressLine"
            Layout.fillWidth: true
            text: root.presenter.progressText
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
    }

    Text {
        objectName: "targetLine"
        Layout.fillWidth: true
        text: root.presenter.targetLine
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
        wrapMode: Text.Wrap
    }
}
