import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Settings

// The card of one group of ignore rules inside the ignore-list section: the group's title and count,
// then one row per rule in the list's order. A row's withdraw button removes its rule from
// `ignoreList` at once. `group` is one entry of IgnoreListSectionPresenter.groups.
Rectangle {
    id: root
    required property var group
    required property QtObject ignoreList

    implicitHeight: column.implicitHeight + 32
    radius: 11
    color: AppTheme.recessedSurface
    Accessible.role: Accessible.Grouping
    Accessible.name: group.title

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "groupTitle"
                text: root.group.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "groupCount"
                text: root.group.countText
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
            }
        }
        Repeater {
            model: root.group.rules
            delegate: IgnoreRuleRow {
                required property var modelData
                objectName: "ignoreRuleRow_" + modelData.id
                Layout.fillWidth: true
                rule: modelData
                onRemoveAction: root.ignoreList.startRemoval(modelData.id)
            }
        }
    }
}
