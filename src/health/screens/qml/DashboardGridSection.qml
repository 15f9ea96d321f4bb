import QtQuick
import QtQuick.Layouts
import Mirelune.Style

// A titled grid of the dashboard: a heading with a note, then one item per entry of `model` in as
// many columns of at least 320 points as fit, 16 points apart both ways.
ColumnLayout {
    id: section
    property string title
    property string note
    property alias model: repeater.model
    property alias delegate: repeater.delegate
    readonly property int columnCount: Math.max(1, Math.floor((width + grid.columnSpacing) / (320 + grid.columnSpacing)))
    readonly property alias count: repeater.count

    spacing: 16
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.alignment: Qt.AlignBaseline
            text: section.title
            textFormat: Text.PlainText
            color: AppTheme.primaryText
            font.pixelSize: 16
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { Layout.fillWidth: true }
        Text {
            Layout.alignment: Qt.AlignBaseline
            text: section.note
            textFormat: Text.PlainText
            color: AppTheme.secondaryText
            font.pixelSize: 10
        }
    }

    GridLayout {
        id: grid
        Layout.fillWidth: true
        columns: section.columnCount
        columnSpacing: 16
        rowSpacing: 16
        // Equal columns: each item takes the same share of the width.
        readonly property real itemWidth: (width - columnSpacing * (columns - 1)) / columns

        Repeater {
            id: repeater
            onItemAdded: (index, item) => {
                item.Layout.fillWidth = true
                item.Layout.preferredWidth = Qt.binding(() => grid.itemWidth)
                item.Layout.alignment = Qt.AlignTop
            }
        }
    }
}
