import QtQuick
import Mirelune.Style

// Where the keyboard focus is: an accent outline around the control it is placed in, shown wherever
// the keyboard is — reached with Tab, Shift+Tab, a shortcut or the arrow keys, or placed there as a
// window, sheet or page opens or as an action replaces the control that had it — and never after a
// pointer click; around an item no pointer focuses (a read-only line that takes Tab, a window's or
// sheet's own scope), whenever it holds the focus. As it appears, the control is scrolled into view,
// and again after each press, where the press's result has moved it.
Rectangle {
    id: ring
    // The control whose focus this ring shows; its parent unless given.
    property Item control: parent
    // For a scope (a window's content, a popup): the ring shows only while the scope itself has the
    // focus, not a control inside it.
    property bool scope: false
    readonly property bool shown: control !== null && control.activeFocus
                                  && (!scope || control.Window.activeFocusItem === control)
                                  && (control.focusReason === undefined
                                      || control.focusReason !== Qt.MouseFocusReason)

    objectName: "focusRing"
    anchors.fill: parent
    // Around the control, a little outside its edges; inside the edges of a row of a list, where the
    // list's clip and the next row would cut it.
    anchors.margins: control !== null && control.ListView.view !== null ? 1 : -3
    radius: 12
    z: 10
    color: "transparent"
    border.width: 2
    border.color: AppTheme.accent
    visible: shown
    Accessible.ignored: true

    onShownChanged: if (shown) FocusScroller.reveal(control)
    // Pressed where it has the keyboard, the control is brought back into view where what the press
    // opened or closed above it has moved it, once the turn of the press is over.
    readonly property Connections pressWatch: Connections {
        target: ring.shown ? ring.control : null
        ignoreUnknownSignals: true
        function onClicked() { Qt.callLater(ring.revealPressed) }
    }
    function revealPressed() {
        if (ring.shown)
            FocusScroller.revealResized(ring.control)
    }
}
