import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// "卸载后复查", shown below the completion card after a run that moved the application bundle: it
// offers one read-only check of the exact leftover paths and background-item places for the
// identity frozen at uninstall time (`runAction`), shows it running, then lists what is still there
// by category or why the check is incomplete. Nothing found is ticked, planned or moved.
// `receiptMovedBytes` is a number, or undefined when there is no execution report.
Rectangle {
    id: root
    property bool canRunRecheck
    property bool isRunning
    property var report
    property var receiptMovedBytes
    signal runAction()

    readonly property var texts: UninstallRecheckPanelTexts.panel(canRunRecheck, isRunning, report,
                                                                  receiptMovedBytes)

    radius: 11
    color: AppTheme.recessedSurface
    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignTop
                text: qsTr("卸载后复查")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.name: qsTr("卸载后复查")
                Accessible.role: Accessible.Heading
            }
            Item { Layout.fillWidth: true }
            Text {
                Layout.alignment: Qt.AlignTop
                text: qsTr("只读")
                textFormat: Text.PlainText
                color: AppTheme.accent
                font.pixelSize: TextStyle.caption
                font.weight: Font.DemiBold
            }
        }

        RowLayout {
            objectName: "recheckRunning"
            visible: root.texts.state === "running"
            Layout.fillWidth: true
            spacing: 8
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("复查正在进行")
            Accessible.description: runningText.text
            BusyIndicator {
                running: parent.visible
                implicitWidth: 18
                implicitHeight: 18
                Accessible.ignored: true
            }
            Text {
                id: runningText
                Layout.fillWidth: true
                text: qsTr("正在以卸载时的应用身份重新核对精确路径与只读关联…")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }

        ColumnLayout {
            objectName: "recheckOffer"
            visible: root.texts.state === "offered"
            Layout.fillWidth: true
            spacing: 16
            Text {
                Layout.fillWidth: true
                text: qsTr("应用本体已移入废纸篓。可以按卸载时冻结的应用身份重新核对九条精确路径与只读关联位置；复查只读，不会移动任何文件。")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                wrapMode: Text.Wrap
            }
            SymbolButton {
                id: runButton
                objectName: "recheckRun"
                text: qsTr("复查已扫描范围")
                symbol: "magnifyingglass.circle"
                Accessible.description: qsTr("以原卸载身份只读核对；不会自动勾选或执行任何操作")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("只读复查；不自动勾选、不进入新的执行计划")
                onClicked: root.runAction()
            }
        }

        UninstallRecheckResult {
            objectName: "recheckResult"
            visible: root.texts.state === "result"
            Layout.fillWidth: true
            texts: root.texts
        }
    }
}
