import QtQuick
import Mirelune.Style

// A window or sheet opens with the keyboard on its first control that is safe to press: each time
// `window` becomes active with no control focused in it (just opened, or shown again), the focus goes
// to `first` when given and shown, else to the window's first control in Tab order that does not act
// at once (FocusSafety), else to the window's content, ringed, with its first control one Tab away. A
// window that gets its focus back from the system keeps it. Declare one inside the window with
// `window` set.
QtObject {
    id: start
    required property Window window
    property Item first: null

    function place() {
        if (!start.window.active || FocusPlacement.windowHoldsFocus(start.window.contentItem))
            return
        if (start.first && start.first.visible && start.first.enabled)
            start.first.forceActiveFocus(Qt.OtherFocusReason)
        else
            FocusPlacement.placeFocusIn(start.window.contentItem)
    }

    // Drawn while the window's content itself holds the keyboard.
    readonly property FocusRing scopeRing: FocusRing {
        parent: start.window.contentItem
        control: start.window.contentItem
        scope: true
        anchors.margins: 2
    }

    readonly property Connections activation: Connections {
        target: start.window
        function onActiveChanged() { start.place() }
        function onVisibleChanged() { if (start.window.visible) Qt.callLater(start.place) }
    }
}
