import QtQuick
import Mirelune.App
import Mirelune.Health

// The overview section of the main window: the health dashboard page over the application's health
// model, settings and space-analysis results. A new page each time the section is shown, so each
// showing registers under an identity of its own. Loaded by address, off the first frame.
DashboardView {
    viewModel: AppEnvironment.healthDashboard
    settings: AppEnvironment.settings
    spaceAnalysisResults: AppEnvironment.spaceAnalysisResults
}
