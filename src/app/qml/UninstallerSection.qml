import QtQuick
import Mirelune.App
import Mirelune.Uninstall

// The uninstaller section of the main window; each time it is shown it builds a new screen, whose
// view model lives as long as the screen. Loaded by address the first time the section is shown, so
// the uninstaller screens' modules are not read before then.
UninstallerView {
    id: screen
    objectName: "uninstallerView"
    settings: AppEnvironment.settings
    navigation: AppEnvironment.navigation
    viewModel: AppEnvironment.createUninstallerViewModel(screen)
}
