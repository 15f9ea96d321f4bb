import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets

// One line of the review sheet's candidate list: a check box that ticks the file for cleanup, then
// its name, full path and size. Pressing the line highlights it (`highlightRequested`); the check
// box only reports the wished tick (`selectionToggled`) and never highlights. The row applies no
// rule: `isSelected` comes from the selection's owner, who decides. The tick box is the row's stop
// for the keyboard: Space ticks the row whose box has the focus. Assistive technology reads the row
// as a selectable list item with no name of its own: the tick box (named by the file's name), the
// path and the size inside it are each read once.
Item {
    id: root
    property string candidateID
    property string fileName
    property string path
    property string sizeText
    property string toggleLabel
    property bool isSelected
    property bool highlighted

    // The control that takes the keyboard focus for this row: its tick box.
    readonly property Item focusTarget: checkBox

    signal selectionToggled(bool selected)
    signal highlightRequested()

    implicitHeight: row.implicitHeight + 8 + 12
    Accessible.role: Accessible.ListItem
    Accessible.selected: highlighted
    Accessible.selectable: true
    Accessible.focusable: true

    Rectangle {
        id: backdrop
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: 9
        color: root.highlighted ? Qt.alpha(AppTheme.accent, 0.16)
                                : (hover.hovered ? Qt.rgba(1, 1, 1, 0.045) : "transparent")
        border.width: root.highlighted ? 1 : 0
        border.color: Qt.alpha(AppTheme.accent, 0.45)
        Behavior on color { ColorAnimation { duration: AppTheme.motionDuration("hover") } }
    }
    HoverHandler { id: hover }
    MouseArea {
        anchors.fill: parent
        onClicked: root.highlightRequested()
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 4 + 6
        spacing: 8

        TickBox {
            id: checkBox
            objectName: "candidateCheckBox"
            Layout.alignment: Qt.AlignTop
            symbolSize: 20
            // Reached through the list's own Tab walk, which keeps the rows in order.
            focusPolicy: Qt.ClickFocus
            // The box's own label; assistive technology hears that label with the file's name.
            text: root.toggleLabel
            checkState: root.isSelected ? Qt.Checked : Qt.Unchecked
            Accessible.name: AccessibleText.targeted(qsTr("勾选此候选用于清理"), root.fileName)
            onClicked: root.selectionToggled(!root.isSelected)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            Text {
                objectName: "candidateFileName"
                Layout.fillWidth: true
                // Read in the tick box's name beside it.
                Accessible.ignored: true
                text: root.fileName
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: AppTheme.primaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.Medium
            }
            Text {
                objectName: "candidatePath"
                Layout.fillWidth: true
                text: root.path
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppTheme.secondaryText
                font.family: TextStyle.monospaceFamily
                font.pixelSize: TextStyle.caption2
            }
            Text {
                objectName: "candidateSize"
                text: root.sizeText
                textFormat: Text.PlainText
                color: AppTheme.secondaryText
                font.pixelSize: TextStyle.caption
            }
        }
    }

    // Drawn when the row itself holds the keyboard, as assistive technology may put it there.
    FocusRing { radius: 9 }
}
