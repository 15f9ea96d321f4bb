import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// One chosen folder: its name with where it came from, its path (selectable, at most two lines) and
// the button that takes it off the list again. Nothing on disk is touched. Assistive technology hears
// the name, the path and where the folder came from once, in that button's name and description.
SpaceAnalysisRecessedBox {
    id: root
    required property var modelData
    required property SpaceAnalysisScopeViewModel scopeModel
    required property SpaceAnalysisScopePresenter presenter

    Accessible.role: Accessible.Grouping

    SymbolImage {
        Layout.alignment: Qt.AlignVCenter
        name: "folder.fill"
        color: AppTheme.accent
        size: TextStyle.title3
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        spacing: 4
        // The name keeps the room it needs; the badge goes below it when the row is narrow.
        Flow {
            id: nameLine
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "scopeName"
                width: Math.min(implicitWidth, nameLine.width)
                text: root.modelData.displayName
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.body
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Rectangle {
                radius: height / 2
                color: Qt.alpha(AppTheme.accent, 0.13)
                width: badgeText.implicitWidth + 14
                height: badgeText.implicitHeight + 6
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.modelData.sourceTitle
                    textFormat: Text.PlainText
                    color: AppTheme.accent
                    font.pixelSize: TextStyle.caption2
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
        }
        SelectableText {
            objectName: "scopePath"
            Layout.fillWidth: true
            text: root.modelData.path
            maximumLineCount: 2
            wrapMode: TextEdit.WrapAnywhere
            color: AppTheme.secondaryText
            font.pixelSize: TextStyle.caption
            font.family: TextStyle.monospaceFamily
            Accessible.ignored: true
        }
    }

    Item { Layout.minimumWidth: 8 }

    AbstractButton {
        id: removeButton
        objectName: "removeScope"
        FocusSafety.actsAtOnce: true
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: removeRow.implicitWidth + 8
        implicitHeight: Math.max(28, removeRow.implicitHeight + 8)
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("移除空间分析范围：%1").arg(root.modelData.displayName)
        Accessible.description: qsTr("只从当前会话的范围配置中移除，不会访问或删除目录内容") + "，"
                                + root.presenter.scopeRowValue(root.modelData.path, root.modelData.sourceTitle)
        onClicked: root.scopeModel.removeScope(root.modelData.id)

        FocusRing { radius: 8 }

        contentItem: RowLayout {
            id: removeRow
            spacing: 4
            SymbolImage {
                name: "minus.circle"
                size: 14
                color: removeButton.hovered ? AppTheme.danger : AppTheme.secondaryText
            }
            Text {
                text: qsTr("移除")
                textFormat: Text.PlainText
                color: removeButton.hovered ? AppTheme.primaryText : AppTheme.secondaryText
                font.pixelSize: TextStyle.callout
                Accessible.ignored: true
            }
        }
        background: Item {}
    }
}
