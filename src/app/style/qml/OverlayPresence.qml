import QtQuick
import QtQuick.Templates as T
import Mirelune.Style

// How a sheet, dialog, menu or preview presents itself over the screen: assistive technology reads
// it with `role` (a dialog unless told) named `name`, with `description` (its message), and the help
// tips of the screen below hide as it opens. A popup opened from the keyboard gives its first focus
// with `initialFocusReason`, so that the focus ring shows there too. Declare one inside the popup
// with `popup` set.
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

    readonly property Connections openingWatch: Connections {
        target: presence.popup
        function onAboutToShow() {
            const window = presence.popup.parent ? presence.popup.parent.Window.window : null
            const opener = window ? window.activeFocusItem : null
            presence.initialFocusReason = opener && opener.visualFocus === true ? Qt.TabFocusReason : Qt.OtherFocusReason
            OverlayState.noteOpening()
        }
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
