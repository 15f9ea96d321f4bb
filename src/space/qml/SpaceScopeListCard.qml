import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// The chosen folders: a count, "清空全部", and the list (scrolling past 176 points) or the empty block.
SpaceAnalysisCard {
    id: root
    required property SpaceAnalysisScopeViewModel scopeModel
    required property SpaceAnalysisScopePresenter presenter

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: qsTr("已选择，将纳入后续空间分析")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "scopeCountLine"
                text: root.presenter.scopeCountLine
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
            }
        }
        SymbolButton {
            objectName: "clearAllScopes"
            FocusSafety.actsAtOnce: true
            text: qsTr("清空全部")
            enabled: root.presenter.canClearAllScopes
            Accessible.name: qsTr("清空全部空间分析范围")
            Accessible.description: qsTr("只清空当前会话中的范围配置，不会访问或删除目录内容") + "，"
                                    + root.presenter.clearAllValue
            onClicked: root.presenter.clearAllScopes()
        }
    }

    ListView {
        id: list
        objectName: "selectedScopeList"
        visible: root.scopeModel.scopeCount > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 176)
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        model: root.scopeModel.selectedScopes
        readonly property bool scrolls: contentHeight > 176
        interactive: scrolls
        ScrollBar.vertical: ScrollBar {
            policy: list.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        delegate: SpaceScopeRow {
            width: list.width - (list.scrolls ? 10 : 0)
            scopeModel: root.scopeModel
            presenter: root.presenter
        }
    }

    SpaceAnalysisRecessedBox {
        objectName: "emptyScopeBlock"
        visible: root.scopeModel.scopeCount === 0
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("空间分析范围为空")
        // Then the sentence it shows.
        Accessible.description: AccessibleText.joined([qsTr("使用上方按钮主动添加目录"), qsTr("尚未选择任何范围"),
                                                       emptyScopeSentence.text])

        SymbolImage {
            Layout.alignment: Qt.AlignTop
            name: "folder"
            color: AppTheme.accent
            size: TextStyle.title3
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: qsTr("尚未选择任何范围")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            Text {
                id: emptyScopeSentence
                Layout.fillWidth: true
                text: qsTr("空间分析保持为空，也不会自动选择个人文件夹或打开目录面板。")
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
    }
}
