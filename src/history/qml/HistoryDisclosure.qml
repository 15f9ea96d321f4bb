import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A group that starts collapsed: a clickable label with a chevron, and its content below while
// expanded. `label` holds the label's items; the default content the expanded part.
ColumnLayout {
    id: root
    property string title
    // What assistive technology reads for the toggle; the title unless the label is made of items.
    property string accessibleName: title
    property int contentSpacing: 4
    property bool expanded: false
    property alias label: labelArea.data
    default property alias content: body.data

    spacing: 0

    RowLayout {
        objectName: "disclosureToggle"
        Layout.fillWidth: true
        spacing: 8
        activeFocusOnTab: true
        Keys.onSpacePressed: root.expanded = !root.expanded
        Accessible.role: Accessible.Button
        Accessible.name: root.accessibleName
        Accessible.description: root.expanded ? qsTr("收起") : qsTr("展开")
        SymbolImage {
            name: root.expanded ? "chevron.down" : "chevron.right"
            color: AppTheme.secondaryText
            size: 15
            Layout.alignment: Qt.AlignTop
        }
        ColumnLayout {
            id: labelArea
            Layout.fillWidth: true
            spacing: 3
            Text {
                visible: root.title !== ""
                text: root.title
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
            }
        }
        TapHandler { onTapped: root.expanded = !root.expanded }
    }

    ColumnLayout {
        id: body
        objectName: "disclosureBody"
        visible: root.expanded
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: root.contentSpacing
    }
}
