pragma Singleton
import QtQml
import QtQuick

// How many overlays (sheets, dialogs, menus, previews, save panels) have opened in this process. A
// help tip that began before the latest opening stays hidden (HelpTip). `screenOpener` is the
// control of a screen (not of a popup) that opened the latest overlay, so that a dialog opened from
// a menu gives the focus back to the control that opened the menu.
QtObject {
    property int openings: 0
    property Item screenOpener: null
    function noteOpening() { openings += 1 }
}
