import QtQuick
import QtQuick.Templates as T
import Mirelune.Style

// A row of a list that the user selects or opens: pressing it (a click, Space or Return while it has
// the focus, or assistive technology's press) reports `clicked`. Assistive technology reads it as a
// list item named `accessibleName`, selectable, focusable, and selected while `selected` is true;
// the owner keeps what is selected. The row draws no face of its own beyond the focus ring: its
// owner gives the background and content.
T.ItemDelegate {
    id: row
    property bool selected: false
    property string accessibleName: text

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: accessibleName
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.focusable: true

    FocusRing { radius: 8 }
}
