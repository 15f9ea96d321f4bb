import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// The plan row of the detail pane: what the plan holds and frees, "导出计划" and the uninstall
// button; under it the last export's outcome and why a confirmed uninstall did not start.
// `content` is ApplicationDetailPresenter.content; `exportFeedback` is {message, kind} or null.
ColumnLayout {
    id: root
    property var content: ({})
    property var exportFeedback: null
    property string refusalText
    property var exportAction: function() {}
    property var uninstallAction: function() {}

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "planTitle"
                text: root.content.planTitle ?? ""
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "planBytes"
                text: root.content.planBytesText ?? ""
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
            }
        }
        SymbolButton {
            objectName: "exportPlanButton"
            text: qsTr("导出计划")
            symbol: "doc.badge.arrow.up"
            enabled: root.content.canExport ?? false
            Accessible.name: qsTr("导出应用卸载计划")
            Accessible.description: qsTr("打开保存面板；只导出应用本体与已勾选残留，不会执行卸载")
            onClicked: root.exportAction()
            HelpTip { text: root.content.exportHelp ?? "" }
        }
        SymbolButton {
            objectName: "uninstallButton"
            text: root.content.uninstallTitle ?? ""
            symbol: "trash"
            prominent: true
            tint: AppTheme.danger
            enabled: root.content.canUninstall ?? false
            onClicked: root.uninstallAction()
            HelpTip { text: qsTr("执行前会显示路径与容量的二次确认") }
        }
    }

    ExportFeedbackLine {
        objectName: "exportFeedbackLine"
        visible: root.exportFeedback !== null && root.exportFeedback !== undefined
        Layout.fillWidth: true
        kind: root.exportFeedback ? root.exportFeedback.kind : ""
        message: root.exportFeedback ? root.exportFeedback.message : ""
    }

    RowLayout {
        objectName: "uninstallRefusal"
        visible: root.refusalText !== ""
        Layout.fillWidth: true
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: root.refusalText
        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: "exclamationmark.triangle.fill"
            size: TextStyle.caption + 3
            color: AppTheme.warning
        }
        Text {
            objectName: "uninstallRefusalText"
            Layout.fillWidth: true
            text: root.refusalText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppTheme.warning
            font.pixelSize: TextStyle.caption
            Accessible.ignored: true
        }
    }
}
