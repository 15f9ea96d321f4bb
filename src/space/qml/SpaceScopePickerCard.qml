import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// The scope picker of the scope column: one button per common folder and the folder chooser.
// Every button adds through the scope model, which judges the folder; none is ever disabled.
SpaceAnalysisCard {
    id: root
    required property SpaceAnalysisScopeViewModel scopeModel
    required property SpaceAnalysisScopePresenter presenter

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        Text {
            text: qsTr("选择范围")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("选择常用范围，或添加其他目录；Mire Lune 不会自动代选。")
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.callout
            wrapMode: Text.Wrap
        }
    }

    GridLayout {
        id: grid
        objectName: "commonScopeGrid"
        Layout.fillWidth: true
        columns: Math.max(1, Math.floor((width + columnSpacing) / (88 + columnSpacing)))
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            model: root.scopeModel.commonScopeCandidates
            delegate: SymbolButton {
                id: candidateButton
                required property var modelData
                required property int index
                objectName: "commonScope_" + index
                Layout.fillWidth: true
                Layout.minimumWidth: 88
                text: modelData.displayName
                Accessible.name: qsTr("添加常用范围：%1").arg(modelData.displayName)
                Accessible.description: qsTr("校验后加入空间分析范围；不会开始扫描") + "，"
                                        + (root.presenter.candidateValues[index] ?? "")
                onClicked: root.scopeModel.addCommonScope(index)
            }
        }
    }

    SymbolButton {
        objectName: "chooseOtherDirectories"
        Layout.fillWidth: true
        prominent: true
        symbol: "folder.badge.plus"
        text: qsTr("选择其他目录")
        Accessible.name: qsTr("选择其他目录")
        Accessible.description: qsTr("打开原生面板，可选择一个或多个目录；取消不会改变现有选择") + "，"
                                + root.presenter.chooseOtherValue
        onClicked: root.scopeModel.chooseOtherDirectories()
    }
}
