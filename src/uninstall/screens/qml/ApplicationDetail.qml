import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
import Mirelune.Uninstall

// The right-hand pane of the application browser: everything about the selected application and
// the only place its uninstall is prepared. It scans, moves and deletes nothing itself: changes go
// to the view model or the ignore list, export and uninstall to the section's closures.
//
//   viewModel        the section's UninstallerViewModel
//   ignoreList       the shared IgnoreListStore
//   application      the application shown: the view model's `selectedApplication` row
//   exportAction     the section's plan export, no arguments
//   exportFeedback   the last export's outcome, {message, kind: "success" | "cancelled" | "failure"},
//                    or null while there is none
//   uninstallAction  the section's uninstall request (it asks for the second confirmation)
ColumnLayout {
    id: root
    property UninstallerViewModel viewModel: null
    property QtObject ignoreList: null
    property var application: ({})
    property var exportAction: function() {}
    property var exportFeedback: null
    property var uninstallAction: function() {}

    spacing: 18
}
