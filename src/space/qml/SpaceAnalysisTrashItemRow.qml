import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Space

// One large file of the manual-trash panel: its tick box (disabled for an ignored file and while a
// move runs), name, path and scope root, allocated size, and the preview and reveal buttons, which
// stay available at all times. The keyboard stops on the row itself, read as the list item with the
// file's name, and its path, scope root and size, before its tick box and buttons; pressing the row
// does nothing.
T.ItemDelegate {
    id: row
    required property int index
    required property string path
    required property string displayName
    required property string rootPath
    required property string sizeText
    required property bool pathIsExact
    required property SpaceAnalysisTrashPanelPresenter presenter
    required property SpaceAnalysisTrashFileActions fileActions
    readonly property var state: presenter.itemRow(path, displayName, presenter.revision)

    objectName: "trashItemRow" + index
    implicitHeight: layout.implicitHeight
    padding: 0
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: displayName
    Accessible.description: [path, rootText.text, sizeText].join("，")

    RowLayout {
        id: layout
        width: row.width
        spacing: 16

        TickBox {
            objectName: "trashItemTick"
            checkState: row.state.checked ? Qt.Checked : Qt.Unchecked
            enabled: row.state.enabled
            Accessible.name: row.state.accessibleName
            // The box is read checked or not; its hint says what ticking does.
            Accessible.description: row.state.accessibleHint
            onClicked: row.presenter.toggle(row.path)
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 80
            spacing: 2
            Text {
                objectName: "trashItemName"
                Layout.fillWidth: true
                text: row.displayName
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                objectName: "trashItemPath"
                Layout.fillWidth: true
                text: row.path
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption2
                font.family: TextStyle.monospaceFamily
                maximumLineCount: 1
                elide: Text.ElideMiddle
                Accessible.ignored: true
            }
            Text {
                id: rootText
                objectName: "trashItemRoot"
                Layout.fillWidth: true
                text: qsTr("来源范围 %1").arg(row.rootPath)
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption2
                maximumLineCount: 1
                elide: Text.ElideMiddle
                Accessible.ignored: true
            }
        }
        Text {
            objectName: "trashItemSize"
            Layout.leftMargin: 8
            text: row.sizeText
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: TextStyle.callout
            Accessible.ignored: true
        }
        SpaceAnalysisSymbolButton {
            objectName: "trashItemPreview"
            symbol: "eye"
            accessibleName: qsTr("快速预览 %1").arg(row.displayName)
            accessibleHint: qsTr("只读预览，不会移动或修改文件")
            onClicked: row.fileActions.previewFile(row.path, row.pathIsExact)
        }
        SpaceAnalysisSymbolButton {
            objectName: "trashItemReveal"
            symbol: "folder"
            accessibleName: qsTr("在文件管理器中显示 %1").arg(row.displayName)
            accessibleHint: qsTr("只在文件管理器中定位，不移动文件")
            onClicked: row.fileActions.revealFile(row.path, row.pathIsExact)
        }
    }

    FocusRing { radius: 8 }
}
