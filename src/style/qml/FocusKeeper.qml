import QtQuick
import Mirelune.Style

// Keeps the keyboard on a control of `window` when the control it was on goes away: an action
// replaced it with what it started (a scan's progress, a receipt), hid or disabled it, its row was
// removed, its popup closed. A control of a dialog or menu counts as standing where the control that
// opened the popup stood, so that a confirmation's acting button hands the keyboard to what the
// action shows on the page; while the popup stays open, the popup's nearest control takes it. Once
// the turn of the event loop that took it away is over and no other control holds the focus, the
// focus goes, with its ring, to the control inside `area` that is safe to press and lies nearest to
// where the lost one was; when the lost one was not inside `area`, or `area` holds no such control,
// `nothingNear` is emitted for the window to place the focus itself. A control focused by a click
// leaves the focus as it is. Declare one inside the window.
QtObject {
    id: keeper
    // A QQuickWindow: a window of the application or the one an offscreen view renders into.
    required property QtObject window
    // The part of the window whose controls take the focus of a control that went away inside it.
    property Item area: null
    // While true (an overlay that keeps the keyboard to itself stands), the keeper does nothing.
    property bool suspended: false
    signal nothingNear()

    property Item lastFocused: null
    property bool lastFromKeyboard: false
    property bool lastInArea: false
    property point lastCentre: Qt.point(0, 0)
    // The popup the control that last held the keyboard lay on, and where that control was.
    property Item lastPopup: null
    property point lastPopupCentre: Qt.point(0, 0)

    function inArea(item) {
        for (let current = item; current; current = current.parent) {
            if (current === keeper.area)
                return true
        }
        return false
    }
    // Once the turn that moved the focus is over: when the control that held it is gone from the
    // window, hidden or disabled and nothing holds the focus now, the nearest control of the area
    // takes it.
    function settle() {
        const lost = keeper.lastFocused
        const gone = lost === null || !lost.visible || !lost.enabled || lost.Window.window !== keeper.window
        if (!gone || keeper.suspended || !keeper.window || !keeper.window.active
                || FocusPlacement.holdsKeyboard(keeper.window.activeFocusItem))
            return
        // Gone from a popup that is still open (a sheet's button disabled by its own press): the
        // popup's control nearest to it, else the popup itself.
        if (keeper.lastPopup && keeper.lastPopup.visible) {
            if (!FocusPlacement.focusNearestControlIn(keeper.lastPopup, keeper.lastPopupCentre.x,
                                                      keeper.lastPopupCentre.y, Qt.TabFocusReason))
                FocusPlacement.placeFocusIn(keeper.lastPopup, Qt.TabFocusReason)
            return
        }
        if (keeper.lastInArea && keeper.area
                && FocusPlacement.focusNearestControlIn(keeper.area, keeper.lastCentre.x, keeper.lastCentre.y,
                                                        Qt.TabFocusReason))
            return
        keeper.nothingNear()
    }

    readonly property Connections focusWatch: Connections {
        target: keeper.window
        function onActiveFocusItemChanged() {
            const item = keeper.window.activeFocusItem
            if (FocusPlacement.holdsKeyboard(item)) {
                // A focus scope hands the focus back to the control it last held when the control
                // focused from the keyboard has gone: that focus shows its ring too.
                const lost = keeper.lastFocused
                if (keeper.lastFromKeyboard && item !== lost && (lost === null || !lost.visible)
                        && item.visualFocus === false && item.focusReason !== undefined)
                    item.focusReason = Qt.TabFocusReason
                keeper.lastFocused = item
                keeper.lastFromKeyboard = item.focusReason === undefined || item.focusReason !== Qt.MouseFocusReason
                // A control on a dialog or menu stands where the control that opened it stood: when
                // the popup closes with that one gone (a confirmed action replaced it), the keyboard
                // comes back to the page near there.
                keeper.lastPopup = FocusPlacement.popupAround(item)
                if (keeper.lastPopup) {
                    keeper.lastPopupCentre = item.mapToItem(null, item.width / 2, item.height / 2)
                    return
                }
                keeper.lastInArea = keeper.inArea(item)
                keeper.lastCentre = item.mapToItem(null, item.width / 2, item.height / 2)
                return
            }
            if (keeper.lastFromKeyboard)
                Qt.callLater(keeper.settle)
        }
    }
    // A hidden or disabled control may keep the focus it held; it is gone all the same.
    readonly property bool lastStillThere: keeper.lastFocused !== null && keeper.lastFocused.visible
                                           && keeper.lastFocused.enabled
    onLastStillThereChanged: {
        if (!keeper.lastStillThere && keeper.lastFromKeyboard)
            Qt.callLater(keeper.settle)
    }
}
