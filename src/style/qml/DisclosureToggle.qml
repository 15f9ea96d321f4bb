import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Mirelune.Style

// The label of a block that opens and closes: pressing it (a click, Space while it has the focus, or
// assistive technology) flips `expanded`. It shows a chevron and `text` unless the block gives a
// richer `contentItem`. Assistive technology reads `accessibleName` with the hint of what pressing
// does next. Opened from the keyboard, the views around scroll to show `revealTarget` (the whole
// block, when given), as they do for a control taking the focus.
T.AbstractButton {
    id: toggle
    property bool expanded: false
    property string accessibleName: text
    property string expandHint: qsTr("展开")
    property string collapseHint: qsTr("收起")
    property color textColor: hovered ? AppTheme.primaryText : AppTheme.secondaryText
    property Item revealTarget: null
    // The chevron for the current state, for blocks that draw their own label.
    readonly property string chevron: expanded ? "chevron.down" : "chevron.right"

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: expanded ? collapseHint : expandHint
    onClicked: {
        expanded = !expanded
        // After the block's own bindings have shown its content.
        if (expanded && visualFocus && revealTarget)
            Qt.callLater(FocusScroller.revealResized, revealTarget)
    }

    contentItem: RowLayout {
        spacing: 4
        SymbolImage {
            name: toggle.chevron
            size: toggle.font.pixelSize + 3
            color: AppTheme.secondaryText
        }
        Text {
            Layout.fillWidth: true
            text: toggle.text
            textFormat: Text.PlainText
            color: toggle.textColor
            font: toggle.font
            wrapMode: Text.Wrap
        }
    }
    background: null

    FocusRing { radius: 6 }
}
