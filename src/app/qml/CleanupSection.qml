import QtQuick
import Mirelune.App
import Mirelune.Cleanup.Screens

// The cleanup section of the main window; each time it is shown it builds a new cleanable-items
// page, whose view model lives as long as the page. Loaded by address the first time the section is
// shown, so the cleanup screens' modules are not read before then.
SpaceCleanupView {
    navigation: AppEnvironment.navigation
    cleanableContent: Component {
        CleanupView {
            id: page
            objectName: "cleanupView"
            navigation: AppEnvironment.navigation
            viewModel: AppEnvironment.createCleanupViewModel(page)
            candidateActions: AppEnvironment.createCandidateFileActions(page)
        }
    }
}
