import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.Health

// The menu-bar panel: a fixed-size dark summary of the shared health model, with three ways into the
// main window. While `shown` it is one sampling consumer of the model; each opening replays the sweep.
// It asks for a section itself and leaves opening the main window to whoever hosts it
// (`mainWindowRequested`).
Item {
    id: root
    property QtObject viewModel
    property AppSettings settings
    property AppNavigationState navigation
    property url brandMarkSource
    property bool shown: false
    property bool isPresented: false
    readonly property alias presenter: panelPresenter

    signal mainWindowRequested()

    implicitWidth: 452
    implicitHeight: 760

    function openMainWindow(section) {
        if (navigation)
            navigation.request(section)
        mainWindowRequested()
    }

    onShownChanged: {
        isPresented = false
        if (shown) {
            Qt.callLater(() => { root.isPresented = root.shown })
            processorCard.sparkline.appear()
            networkCard.sparkline.appear()
        }
    }

    MenuBarPanelPresenter {
        id: panelPresenter
        viewModel: root.viewModel
        settings: root.settings
        shown: root.shown
    }

    Shortcut {
        sequence: "Ctrl+O"
        enabled: root.shown
        onActivated: root.openMainWindow("overview")
    }

    // Background: the aurora under a darkening diagonal, with a lit outline.
    Item {
        anchors.fill: parent
        enabled: false
        Accessible.ignored: true
        AuroraBackground { anchors.fill: parent }
        VectorShape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: root.width; y2: root.height
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.5; color: Qt.alpha(AppTheme.obsidian, 0.28) }
                    GradientStop { position: 1; color: Qt.alpha(AppTheme.obsidian, 0.52) }
                }
                PathSvg { path: "M 0 0 H " + root.width + " V " + root.height + " H 0 Z" }
            }
        }
        MenuGradientEdge {
            anchors.fill: parent
            radius: 26
            inset: 1
            colors: [Qt.alpha(AppTheme.violet, 0.42), Qt.alpha(AppTheme.accent, 0.13), Qt.rgba(1, 1, 1, 0.08)]
        }
    }

    LiquidGlassGroup {
        anchors.fill: parent
        spacing: 14
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 14

            MenuPanelHeader {
                id: header
                presenter: panelPresenter
                brandMarkSource: root.brandMarkSource
                Layout.fillWidth: true
                Layout.preferredHeight: 62
            }
            MenuProcessorCard {
                id: processorCard
                objectName: "processorCard"
                presenter: panelPresenter
                Layout.fillWidth: true
                Layout.preferredHeight: 128
            }
            GridLayout {
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                Layout.fillWidth: true
                MenuMetricCard {
                    objectName: "diskCard"
                    readonly property var card: panelPresenter.diskCard
                    title: card.title; status: card.status; value: card.value; detail: card.detail
                    symbol: card.symbol; tint: AppTheme[card.tint]; hasProgress: card.hasProgress
                    progress: card.progress; statusIsHealthy: card.statusIsHealthy
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 110
                }
                MenuMetricCard {
                    objectName: "memoryCard"
                    readonly property var card: panelPresenter.memoryCard
                    title: card.title; status: card.status; value: card.value; detail: card.detail
                    symbol: card.symbol; tint: AppTheme[card.tint]; hasProgress: card.hasProgress
                    progress: card.progress; statusIsHealthy: card.statusIsHealthy
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 110
                }
                MenuMetricCard {
                    objectName: "batteryCard"
                    readonly property var card: panelPresenter.batteryCard
                    title: card.title; status: card.status; value: card.value; detail: card.detail
                    symbol: card.symbol; tint: AppTheme[card.tint]; hasProgress: card.hasProgress
                    progress: card.progress; statusIsHealthy: card.statusIsHealthy
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 110
                }
                MenuNetworkCard {
                    id: networkCard
                    objectName: "networkCard"
                    presenter: panelPresenter
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 110
                }
            }
            MenuExternalDriveCard {
                presenter: panelPresenter
                Layout.fillWidth: true
                Layout.preferredHeight: 72
                onOpenRequested: root.openMainWindow("overview")
            }
            MenuSuggestionCard {
                presenter: panelPresenter
                Layout.fillWidth: true
                Layout.preferredHeight: 108
                onOpenRequested: root.openMainWindow("cleanup")
            }
            MenuPanelFooter {
                presenter: panelPresenter
                Layout.fillWidth: true
                Layout.preferredHeight: 34
                onOpenRequested: root.openMainWindow("overview")
            }
            Item { Layout.fillHeight: true }
        }
    }

    MenuOpeningOverlay {
        objectName: "openingOverlay"
        anchors.fill: parent
        isPresented: root.isPresented
        reduceMotion: AppTheme.reduceMotion
    }
}
