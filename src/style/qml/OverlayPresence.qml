import QtQuick
import QtQuick.Templates as T
import Mirelune.Style

// How a sheet, dialog, menu or preview presents itself over the screen: assistive technology reads
// it with `role` (a dialog unless told) named `name`, with `description` (its message), and the help
// tips of the screen below hide as it opens. A sheet, dialog or preview that has opened with no
// control of its own focused puts the keyboard on its first control that is safe to press
// (FocusPlacement), else on itself, ringed, with its first control one Tab away; a menu keeps Qt's own. A
// popup opened from the keyboard gives its first focus with `initialFocusReason`, so that the focus
// ring shows there too. When the popup has closed, the
// focus goes back to the item that held it as the popup opened, if that item is still shown and
// enabled; when what the popup set off has taken it away, the window's FocusKeeper places the
// keyboard on the page near where it was. Declare one inside the popup with `popup` set.
QtObject {
    id: presence
    required property T.Popup popup
    property string name
    property string description
    property int role: Accessible.Dialog
    // The item that stands for the popup on screen; Qt Quick places the popup's content in it.
    readonly property Item surface: popup.contentItem ? popup.contentItem.parent : null
    // A keyboard reason when the control that opened the popup had the focus from the keyboard.
    property int initialFocusReason: Qt.OtherFocusReason
    // The item that held the focus as the popup opened.
    property Item opener: null

    // Whether `item` lies inside this popup.
    function within(item) {
        for (let current = item; current; current = current.parent) {
            if (current === presence.surface)
                return true
        }
        return false
    }

    function placeOpeningFocus() {
        if (!presence.popup.opened || !presence.surface || presence.role === Accessible.PopupMenu)
            return
        const window = presence.surface.Window.window
        const focused = window ? window.activeFocusItem : null
        if (focused && presence.within(focused) && FocusPlacement.windowHoldsFocus(focused))
            return
        FocusPlacement.placeFocusIn(presence.surface, presence.initialFocusReason)
    }

    readonly property Connections openingWatch: Connections {
        target: presence.popup
        function onAboutToShow() {
            // What acted when the popup was last open does not get the focus back as it opens again.
            FocusPlacement.forgetUnsafeFocusIn(presence.surface)
            const window = presence.popup.parent ? presence.popup.parent.Window.window : null
            const focused = window ? window.activeFocusItem : null
            // Opened from a menu, the popup goes back to the control that opened the menu.
            const opener = focused && FocusPlacement.liesOnPopup(focused) ? OverlayState.screenOpener : focused
            presence.initialFocusReason = opener && opener.visualFocus === true ? Qt.TabFocusReason : Qt.OtherFocusReason
            presence.opener = opener
            if (focused && !FocusPlacement.liesOnPopup(focused))
                OverlayState.screenOpener = focused
            OverlayState.noteOpening()
        }
        // After the popup's own handlers, which may have placed the focus already.
        function onOpened() { Qt.callLater(presence.placeOpeningFocus) }
        function onClosed() {
            const opener = presence.opener
            presence.opener = null
            const window = opener ? opener.Window.window : null
            // Another popup that has taken the focus since (a dialog opened from a menu) keeps it.
            if (!opener || !opener.visible || !opener.enabled || (window && FocusPlacement.liesOnPopup(window.activeFocusItem)))
                return
            opener.forceActiveFocus(presence.initialFocusReason)
            // The window may have handed the focus back already, for another reason: the ring shows
            // as it did before the popup opened.
            if (opener.focusReason !== undefined)
                opener.focusReason = presence.initialFocusReason
            // The control the focus comes back to is brought into view, as one reached with Tab is,
            // however it was pressed, where the page's layouts put it now: what the popup's answer
            // showed on the page meanwhile (a line about the export) may have moved it.
            FocusScroller.revealResized(opener)
        }
    }
    // Drawn while the popup itself holds the keyboard, when it has no control safe to start on.
    readonly property FocusRing scopeRing: FocusRing {
        parent: presence.surface
        control: presence.surface
        scope: true
        anchors.margins: 2
        visible: shown && presence.role !== Accessible.PopupMenu
    }
    readonly property Binding roleBinding: Binding {
        target: presence.surface ? presence.surface.Accessible : null
        property: "role"
        value: presence.role
    }
    readonly property Binding nameBinding: Binding {
        target: presence.surface ? presence.surface.Accessible : null
        property: "name"
        value: presence.name
    }
    readonly property Binding descriptionBinding: Binding {
        target: presence.surface ? presence.surface.Accessible : null
        property: "description"
        value: presence.description
    }
}
