pragma Singleton
import QtQml

// How many overlays (sheets, dialogs, menus, previews, save panels) have opened in this process. A
// help tip that began before the latest opening stays hidden (HelpTip).
QtObject {
    property int openings: 0
    function noteOpening() { openings += 1 }
}
