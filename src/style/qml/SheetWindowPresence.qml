import QtQuick
import Mirelune.Style

// How a sheet shown in a window of its own (a text or a page too large for the window below) takes
// and gives the keyboard back: it opens with the focus on its first control; as it opens it notes the
// control that had the focus in the window it stands over, and once it has closed and that window is
// active again, the focus goes back to that control, with its ring when it had come from the
// keyboard. Declare one inside the sheet with `sheetWindow` set.
QtObject {
    id: presence
    required property Window sheetWindow
    property Item opener: null
    property int reason: Qt.OtherFocusReason
    property bool returning: false
    // The window the sheet stands over; a plain Qt Quick window where a test hosts the page.
    readonly property QtObject host: sheetWindow.transientParent
    readonly property InitialFocus initialFocus: InitialFocus { window: presence.sheetWindow }

    function giveBack() {
        if (presence.opener !== null && presence.opener.visible && presence.opener.enabled) {
            presence.opener.forceActiveFocus(presence.reason)
            // The window gives the focus back on its activation, for that reason: the ring shows
            // only for the keyboard's.
            presence.opener.focusReason = presence.reason
        }
        presence.opener = null
        presence.returning = false
    }

    readonly property Connections sheetWatch: Connections {
        target: presence.sheetWindow
        function onVisibleChanged() {
            if (presence.sheetWindow.visible) {
                const focused = presence.host ? presence.host.activeFocusItem : null
                presence.opener = focused
                presence.reason = focused !== null && focused.visualFocus === true ? Qt.TabFocusReason
                                                                                   : Qt.OtherFocusReason
                presence.returning = false
                return
            }
            if (!presence.host)
                return
            presence.returning = true
            if (presence.host.active)
                presence.giveBack()
            else
                presence.host.requestActivate()
        }
    }
    readonly property Connections hostWatch: Connections {
        target: presence.host
        enabled: presence.returning
        function onActiveChanged() {
            if (presence.host.active)
                presence.giveBack()
        }
    }
}
