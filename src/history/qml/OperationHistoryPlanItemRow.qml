import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One frozen plan item: its position, path and estimate, expanding to its identity and evidence.
// `item` is one entry of the detail's `items`.
Rectangle {
    id: root
    objectName: "planItemRow"
    property var item

    radius: 11
    color: AppTheme.recessedSurface
    implicitHeight: group.implicitHeight + 32
    // A group of its own, unnamed: the disclosure inside it reads the position, path and estimate.
    Accessible.role: Accessible.Grouping

    DisclosureGroup {
        id: group
        x: 16
        y: 16
        width: root.width - 32
        accessibleName: [root.item.positionText, root.item.path, root.item.estimatedText].join(" ")

        label: [
            Text {
                objectName: "planItemPosition"
                text: root.item.positionText
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
            },
            SelectableText {
                objectName: "planItemPath"
                Layout.fillWidth: true
                text: root.item.path
                maximumLineCount: 2
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
                font.family: TextStyle.monospaceFamily
            },
            Text {
                text: root.item.estimatedText
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.caption2
            }
        ]

        Repeater {
            model: root.item.values
            delegate: HistoryValueRow {
                required property var modelData
                Layout.fillWidth: true
                title: modelData.title
                value: modelData.value
                monospaced: modelData.monospaced
            }
        }
    }
}
