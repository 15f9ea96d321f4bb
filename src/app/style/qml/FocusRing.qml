import QtQuick
import Mirelune.Style

// Where the keyboard focus is: an accent outline around the control it is placed in, shown while the
// control holds the focus from the keyboard (Tab, Shift+Tab, a shortcut, the arrow keys of a list)
// and never after a pointer click; around an item no pointer focuses (a read-only line that takes
// Tab), whenever it holds the focus. As it appears, the control is scrolled into view.
Rectangle {
    id: ring
    // The control whose focus this ring shows; its parent unless given.
    property Item control: parent
    readonly property bool shown: control !== null && control.activeFocus
                                  && (control.focusReason === undefined
                                      || control.focusReason === Qt.TabFocusReason
                                      || control.focusReason === Qt.BacktabFocusReason
                                      || control.focusReason === Qt.ShortcutFocusReason)

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: 12
    z: 10
    color: "transparent"
    border.width: 2
    border.color: AppTheme.accent
    visible: shown
    Accessible.ignored: true

    onShownChanged: if (shown) FocusScroller.reveal(control)
}
