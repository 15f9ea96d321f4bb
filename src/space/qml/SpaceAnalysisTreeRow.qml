import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.Space

// One visible directory of the tree: indented by its depth, a chevron that expands or collapses it
// when it has subdirectories (a dashed circle otherwise), its folder symbol, name, the "不可读" badge
// when it could not be listed, its file count and its total. The indentation stops growing at a third
// of the row's width, so that the name of a deep folder keeps its room; rows deeper than that show
// their depth instead ("第 40 层"), on screen. Assistive technology reads the row as an item of a tree
// with its level ("第 3 层") and, when it has subdirectories, as expanded or collapsed. The keyboard
// stops on the row itself: Right opens a folder with subdirectories and Left closes it, and Space
// and Return, which press its chevron, toggle it; the chevron is for the pointer and is no control
// of its own.
T.ItemDelegate {
    id: row
    required property int index
    required property string path
    required property string displayName
    required property var depth
    required property string sizeText
    required property var totalBytes
    required property var fileCount
    required property var childDirectoryCount
    required property bool isReadable
    required property bool hasChildren
    required property bool isExpanded
    required property SpaceAnalysisResultsPresenter presenter
    signal toggled(string path)

    readonly property int indentStep: 14
    readonly property int deepestIndentedDepth: Math.floor(width / 3 / indentStep)
    readonly property bool indentCapped: depth > deepestIndentedDepth
    readonly property string levelText: qsTr("第 %1 层").arg(depth)
    readonly property string depthText: indentCapped ? levelText : ""
    // Read by assistive technology as the row's own state.
    readonly property bool expandable: hasChildren
    readonly property bool expanded: hasChildren && isExpanded

    objectName: "treeRow" + index
    implicitHeight: layout.implicitHeight + 4
    padding: 0
    focusPolicy: Qt.TabFocus
    // Qt Quick reads an item delegate as a list item; the style kit reads it in this role.
    readonly property int accessibleRole: Accessible.TreeItem
    Accessible.name: qsTr("目录 %1").arg(displayName)
    Keys.onRightPressed: event => {
        event.accepted = row.hasChildren
        if (row.hasChildren && !row.isExpanded)
            row.toggled(row.path)
    }
    Keys.onLeftPressed: event => {
        event.accepted = row.hasChildren
        if (row.hasChildren && row.isExpanded)
            row.toggled(row.path)
    }
    Keys.onSpacePressed: event => row.pressChevron(event)
    Keys.onReturnPressed: event => row.pressChevron(event)
    Keys.onEnterPressed: event => row.pressChevron(event)
    function pressChevron(event) {
        event.accepted = row.hasChildren
        if (row.hasChildren && !event.isAutoRepeat)
            row.toggled(row.path)
    }
    Accessible.description: presenter.treeRowValue(isReadable, totalBytes, fileCount, childDirectoryCount)
                            + "，" + levelText

    RowLayout {
        id: layout
        y: 2
        width: row.width
        spacing: 8

        Item {
            objectName: "treeRowIndent"
            Layout.preferredWidth: Math.min(row.depth, row.deepestIndentedDepth) * row.indentStep
            visible: row.depth > 0
            implicitHeight: 1
        }

        SymbolImage {
            objectName: "treeRowLeaf"
            visible: !row.hasChildren
            name: "circle.dashed"
            size: 10
            color: AppTheme.secondaryText
            Layout.preferredWidth: 18
        }
        // The chevron is the pointer's way to open and close the folder; the row itself reads as
        // expanded or collapsed and takes the keys.
        SymbolImage {
            objectName: "treeRowDisclosure"
            visible: row.hasChildren
            name: row.isExpanded ? "chevron.down" : "chevron.right"
            size: 15
            color: AppTheme.secondaryText
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            TapHandler { onTapped: row.toggled(row.path) }
        }

        Text {
            objectName: "treeRowDepth"
            visible: row.indentCapped
            text: row.depthText
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            Accessible.ignored: true
        }
        SymbolImage {
            objectName: "treeRowFolder"
            name: row.isReadable ? "folder" : "folder.badge.questionmark"
            color: row.isReadable ? AppTheme.accent : AppTheme.warning
            size: 15
        }
        Text {
            objectName: "treeRowName"
            text: row.displayName
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 13
            maximumLineCount: 1
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.minimumWidth: 40
            Accessible.ignored: true
        }
        SpaceAnalysisBadge {
            objectName: "unreadableBadge"
            visible: !row.isReadable
            text: qsTr("不可读")
            tint: AppTheme.warning
            fillOpacity: 0.16
            Accessible.ignored: true
        }
        Text {
            Layout.leftMargin: 8
            text: qsTr("%1 项").arg(row.presenter.countText(row.fileCount))
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
            Accessible.ignored: true
        }
        Text {
            text: row.sizeText
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 13
            Layout.minimumWidth: 64
            horizontalAlignment: Text.AlignRight
            Accessible.ignored: true
        }
    }

    FocusRing { radius: 8 }
}
