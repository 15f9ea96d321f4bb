import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// The directory tree's card: the header with the visible row count and the expand and collapse
// buttons, then the visible rows. The rows are a list view over the model's tree rows, so after
// expanding tens of thousands of folders only the rows in view are built.
SpaceAnalysisCard {
    id: section
    required property SpaceAnalysisResultsPresenter presenter
    readonly property var results: presenter.results
    // Rows shown before the list scrolls.
    property int visibleRowLimit: 14

    Layout.fillWidth: true
    objectName: "treeSection"

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("目录树")
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "treeHeaderCount"
            text: section.presenter.treeHeaderText
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 11
        }
        Item { Layout.fillWidth: true }
        SpaceAnalysisTextButton {
            objectName: "expandAllButton"
            text: qsTr("全部展开")
            accessibleName: qsTr("展开全部目录节点")
            accessibleHint: qsTr("只改变展示，不重新扫描")
            onClicked: section.results.expandAll()
        }
        SpaceAnalysisTextButton {
            objectName: "collapseAllButton"
            text: qsTr("全部折叠")
            accessibleName: qsTr("折叠全部目录节点")
            accessibleHint: qsTr("只改变展示，不重新扫描")
            onClicked: section.results.collapseAll()
        }
    }

    KeyboardListView {
        id: list
        objectName: "treeList"
        readonly property real rowPitch: 26 + spacing
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(count, section.visibleRowLimit) * rowPitch
        spacing: 4
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        model: section.results ? section.results.treeRows : null
        // Read as a tree: each row says its level and whether it is expanded.
        Accessible.role: Accessible.Tree
        Accessible.name: qsTr("目录树列表")
        ScrollBar.vertical: ScrollBar { policy: list.count > section.visibleRowLimit ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        delegate: SpaceAnalysisTreeRow {
            width: ListView.view.width
            height: 26
            presenter: section.presenter
            onToggled: path => section.results.toggleExpansion(path)
        }
    }
}
