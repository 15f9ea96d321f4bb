import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// A group that starts collapsed: a label with a chevron that opens and closes it (a click, or Space
// while it has the focus), and its content below while expanded. `label` holds the label's items;
// the default content the expanded part.
ColumnLayout {
    id: root
    property string title
    property color titleColor: AppTheme.primaryText
    // What assistive technology reads for the toggle; the title unless the label is made of items.
    property string accessibleName: title
    property int contentSpacing: 4
    property alias expanded: toggle.expanded
    property alias label: labelArea.data
    default property alias content: body.data

    spacing: 0

    DisclosureToggle {
        id: toggle
        revealTarget: root
        objectName: "disclosureToggle"
        Layout.fillWidth: true
        accessibleName: root.accessibleName

        contentItem: RowLayout {
            spacing: 8
            SymbolImage {
                name: toggle.chevron
                color: AppTheme.secondaryText
                size: 15
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                id: labelArea
                Layout.fillWidth: true
                spacing: 3
                Text {
                    Layout.fillWidth: true
                    visible: root.title !== ""
                    text: root.title
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    color: root.titleColor
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.DemiBold
                }
            }
        }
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
