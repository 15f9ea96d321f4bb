import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// "登录项与后台关联" of the detail pane, read-only: a notice while the analysis is turned off,
// progress while it runs, then one row per background item or, when there are none, the coverage
// verdict, and the scan's access problems. `section` is the presenter's association map.
ColumnLayout {
    id: root
    property var section: ({})
    property var evidenceAction: function(itemID) {}
    readonly property string phase: section.phase ?? "scanning"
    readonly property var rows: section.rows ?? []

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("登录项与后台关联")
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        SymbolImage {
            name: "eye"
            size: TextStyle.caption + 2
            color: AppTheme.accent
        }
        Text {
            text: qsTr("只读")
            textFormat: Text.PlainText
            color: AppTheme.accent
            font.pixelSize: TextStyle.caption
            font.weight: Font.DemiBold
        }
    }

    Rectangle {
        objectName: "associationDisabledView"
        visible: root.phase === "disabled"
        Layout.fillWidth: true
        Layout.minimumHeight: 120
        implicitHeight: disabledColumn.implicitHeight + 48
        radius: 11
        color: AppTheme.recessedSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("关联分析已在设置中关闭")
        Accessible.description: qsTr("可按 Ctrl + , 打开设置，并在下次扫描时启用。")
        ColumnLayout {
            id: disabledColumn
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 8
            SymbolImage {
                Layout.alignment: Qt.AlignHCenter
                name: "eye.slash"
                size: TextStyle.title2
                color: AppTheme.secondaryText
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("关联分析已在设置中关闭")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                Accessible.ignored: true
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("可按 Ctrl + , 打开设置，并在下次扫描时启用。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                Accessible.ignored: true
            }
        }
    }

    RowLayout {
        objectName: "associationProgress"
        visible: root.phase === "scanning"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        spacing: 8
        BusyIndicator {
            running: parent.visible
            implicitWidth: 18
            implicitHeight: 18
            Accessible.ignored: true
        }
        Text {
            text: qsTr("正在核对结构化标识符和应用路径引用…")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
        }
    }

    Repeater {
        model: root.phase === "completed" ? root.rows : []
        AssociationRow {
            required property var modelData
            objectName: "associationRow"
            Layout.fillWidth: true
            item: modelData.item
            evidenceAction: function() { root.evidenceAction(modelData.id) }
        }
    }

    UninstallCoverageEmptyView {
        objectName: "associationEmptyView"
        visible: root.phase === "completed" && root.rows.length === 0
        Layout.fillWidth: true
        Layout.minimumHeight: 120
        summary: root.section.summary ?? ({})
        symbol: "eye.slash"
    }

    AccessIssueGroup {
        objectName: "associationAccessIssues"
        Layout.fillWidth: true
        section: root.section
    }

    Text {
        Layout.fillWidth: true
        text: qsTr("外部后台项目与安装收据不会被自动移除；内嵌登录项会随 APP 本体一起进入废纸篓。")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.secondaryText
        font.pixelSize: TextStyle.caption
    }
}
