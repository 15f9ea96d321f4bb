import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space

// A titled list of category changes on the space-change card.
ColumnLayout {
    id: group
    property string title
    // [{id, displayName, deltaText, accessibleName, accessibleValue}]
    property var rows: []

    Layout.fillWidth: true
    spacing: 4
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Text {
        text: group.title
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    Repeater {
        model: group.rows
        SpaceAnalysisDotRow {
            required property var modelData
            objectName: "deltaRow_" + modelData.id
            name: modelData.displayName
            value: modelData.deltaText
            accessibleName: modelData.accessibleName
            accessibleValue: modelData.accessibleValue
        }
    }
}
