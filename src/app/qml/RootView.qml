import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.App
import Mirelune.Settings

// The content of the main window: the sidebar of sections and the history entry, and the detail
// area with the chosen section's screen (or the history page) under the section sweep.
Item {
    id: root
    required property AppNavigationState navigation
    property url brandMarkUrl
    // Screens of the detail area, by section identifier; a missing one shows its placeholder.
    property var sectionComponents: ({})
    property Component operationHistoryComponent: null
    // The first-run guide's model; while it is presented the guide stands over the whole content.
    property OnboardingViewModel onboarding: null

    readonly property int sidebarMinimumWidth: 218
    readonly property int detailMinimumWidth: 760
    readonly property int detailMinimumHeight: 590
    readonly property int minimumContentWidth: sidebarMinimumWidth + detailMinimumWidth
    // Tall enough for the detail area and for the whole sidebar, down to its footer.
    readonly property int minimumContentHeight: Math.max(detailMinimumHeight, sidebarContent.implicitHeight + 24)
    readonly property alias state: viewState
    // The first sidebar entry: where the focus goes when nothing else holds it.
    readonly property Item firstSidebarEntry: rowRepeater.count > 0 ? rowRepeater.itemAt(0) : null

    function focusFirstSidebarEntry(reason) {
        if (firstSidebarEntry)
            firstSidebarEntry.forceActiveFocus(reason ?? Qt.OtherFocusReason)
    }

    RootViewState {
        id: viewState
        reduceMotion: AppTheme.reduceMotion
        onSweepStarted: sweepAnimation.restart()
    }

    ParallelAnimation {
        id: sweepAnimation
        MotionAnimation { target: viewState; property: "sweepProgress"; to: 1; motion: "sectionSweep" }
        MotionAnimation { target: viewState; property: "sweepOpacity"; to: 0; motion: "sectionSweep" }
    }

    Component.onCompleted: viewState.appear(navigation.requestedSection)

    Connections {
        target: root.navigation
        function onRequestRevisionChanged() {
            viewState.select(root.navigation.requestedSection)
            // Asked for from elsewhere (the tray panel, a menu): the keyboard starts on that page.
            if (!root.Window.active)
                root.pageFocusWanted = true
        }
    }

    // Each time the window becomes active with no control focused (opened, shown again), the
    // keyboard starts on the first control of the page a request from elsewhere brought forward,
    // else on the first sidebar entry.
    property bool pageFocusWanted: false
    function placeOpeningFocus() {
        const window = root.Window.window
        if (!window || !window.active || guideLayer.visible)
            return
        const wanted = root.pageFocusWanted
        root.pageFocusWanted = false
        if (wanted && detailLoader.item && FocusPlacement.focusFirstControlIn(detailLoader.item))
            return
        if (!FocusPlacement.windowHoldsFocus(root))
            root.focusFirstSidebarEntry()
    }
    Connections {
        target: root.Window.window
        function onActiveChanged() {
            if (root.Window.active)
                Qt.callLater(root.placeOpeningFocus)
        }
    }

    // When the control the keyboard was on goes away, the focus goes to the control of the page
    // nearest to where it was, else to the first sidebar entry, with its ring.
    FocusKeeper {
        window: root.Window.window
        area: detailLoader
        suspended: guideLayer.visible
        onNothingNear: root.focusFirstSidebarEntry(Qt.TabFocusReason)
    }

    AuroraBackground { anchors.fill: parent }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        // While the guide stands, the content below takes no keyboard focus either: Tab stays in the guide.
        enabled: !guideLayer.visible

        // Sidebar
        Item {
            id: sidebar
            Layout.fillHeight: true
            Layout.minimumWidth: root.sidebarMinimumWidth
            Layout.preferredWidth: 232
            Layout.maximumWidth: 258

            Rectangle {
                anchors.fill: parent
                color: AppTheme.reduceTransparency ? AppTheme.obsidian : Qt.alpha(AppTheme.obsidian, 0.22)
                Rectangle {
                    anchors.fill: parent
                    color: AppTheme.reduceTransparency ? "transparent" : Qt.rgba(0.12, 0.12, 0.22, 0.35)
                }
            }
            Rectangle {
                anchors.right: parent.right
                width: 1
                height: parent.height
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.14) }
                    GradientStop { position: 0.5; color: Qt.alpha(AppTheme.accent, 0.08) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }

            ColumnLayout {
                id: sidebarContent
                anchors.fill: parent
                anchors.margins: 12
                spacing: 16

                RowLayout {
                    spacing: 12
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.topMargin: 8
                    // Loaded at twice the size it is drawn, so smooth scaling averages each 2 × 2
                    // block as a mipmap level would; building mipmaps would cost the first frame a
                    // pass of its own.
                    Image {
                        source: root.brandMarkUrl
                        sourceSize: Qt.size(80, 80)
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        Accessible.ignored: true
                    }
                    Text {
                        text: qsTr("Mire Lune")
                        textFormat: Text.PlainText
                        color: AppTheme.primaryText
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }

                Item {
                    Layout.fillWidth: true
                    implicitHeight: rows.implicitHeight

                    // The one highlight that slides from row to row.
                    Rectangle {
                        id: highlight
                        readonly property Item target: rowRepeater.count > 0
                            ? rowRepeater.itemAt(Math.max(0, rows.indexOf(viewState.highlightedSection))) : null
                        visible: !viewState.showsOperationHistory && target !== null
                        width: parent.width
                        height: 54
                        y: target ? target.y : 0
                        radius: 14
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Qt.alpha(AppTheme.accent, 0.17) }
                            GradientStop { position: 0.6; color: Qt.alpha(AppTheme.violet, 0.12) }
                            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.035) }
                        }
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.16)
                        Behavior on y {
                            enabled: viewState.highlightAnimated
                            MotionAnimation { motion: "selection" }
                        }
                    }

                    Column {
                        id: rows
                        width: parent.width
                        spacing: 6
                        function indexOf(sectionId) {
                            const sections = root.navigation.sections
                            for (let i = 0; i < sections.length; ++i)
                                if (sections[i].id === sectionId)
                                    return i
                            return 0
                        }
                        Repeater {
                            id: rowRepeater
                            model: root.navigation.sections
                            delegate: SectionRow {
                                required property var modelData
                                width: rows.width
                                sectionId: modelData.id
                                title: modelData.title
                                subtitle: modelData.subtitle
                                symbol: modelData.symbol
                                active: viewState.highlightedSection === modelData.id
                                    && !viewState.showsOperationHistory
                                selected: viewState.selection === modelData.id && !viewState.showsOperationHistory
                                onClicked: root.navigation.request(modelData.id)
                            }
                        }
                    }
                }

                Item { Layout.fillHeight: true; Layout.minimumHeight: 16; implicitHeight: 16 }

                OperationHistoryEntry {
                    Layout.fillWidth: true
                    shown: viewState.showsOperationHistory
                    onClicked: viewState.showOperationHistory()
                }

                PrivacyNotice { Layout.fillWidth: true }
            }
        }

        // Detail
        Item {
            id: detail
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: root.detailMinimumWidth
            Layout.minimumHeight: root.detailMinimumHeight
            clip: true

            Loader {
                id: detailLoader
                objectName: "detailLoader"
                anchors.fill: parent
                sourceComponent: {
                    if (viewState.showsOperationHistory)
                        return root.operationHistoryComponent ?? historyPlaceholder
                    return root.sectionComponents[viewState.selection] ?? sectionPlaceholder
                }
            }

            SectionTransitionSweep {
                objectName: "sectionSweep"
                anchors.fill: parent
                progress: viewState.sweepProgress
                opacity: viewState.sweepOpacity
                direction: viewState.transitionDirection
            }
        }
    }

    // The first-run guide over the whole window, on a backdrop; the content below takes no click or
    // key meanwhile. It comes and goes without animation. When it ends, the focus goes back
    // to the control that asked for it again while that control's window is in front, else to the
    // first sidebar entry.
    FocusScope {
        id: guideLayer
        objectName: "onboardingLayer"
        anchors.fill: parent
        visible: root.onboarding !== null && root.onboarding.isPresented
        focus: visible
        // Whether the guide has stood since the window opened: only its end moves the focus. A guide
        // shown from the first frame (the first launch) never changes its visibility to stand.
        property bool hasStood: false
        Component.onCompleted: hasStood = visible
        onVisibleChanged: {
            if (visible) {
                hasStood = true
                return
            }
            if (!hasStood)
                return
            hasStood = false
            const focused = root.Window.activeFocusItem
            const reason = focused !== null && focused.visualFocus === true ? Qt.TabFocusReason
                                                                            : Qt.OtherFocusReason
            Qt.callLater(root.focusAfterGuide, reason)
        }

        // The content below is disabled while the guide stands, so the backdrop only has to be seen.
        Rectangle {
            anchors.fill: parent
            color: Qt.alpha(AppTheme.obsidian, 0.72)
            Accessible.ignored: true
        }

        Loader {
            anchors.centerIn: parent
            width: Math.min(620, parent.width - 64)
            height: Math.min(implicitHeight, parent.height - 64)
            active: guideLayer.visible
            focus: true
            sourceComponent: OnboardingView {
                viewModel: root.onboarding
            }
        }
    }

    function focusAfterGuide(reason) {
        const opener = OnboardingOpener.control
        OnboardingOpener.control = null
        if (opener !== null && opener.visible && opener.enabled && opener.Window.active)
            opener.forceActiveFocus(reason)
        else if (rowRepeater.count > 0)
            rowRepeater.itemAt(0).forceActiveFocus(reason)
    }

    Component {
        id: sectionPlaceholder
        PlaceholderPage {
            title: {
                const sections = root.navigation.sections
                for (let i = 0; i < sections.length; ++i)
                    if (sections[i].id === viewState.selection)
                        return sections[i].title
                return ""
            }
        }
    }
    Component {
        id: historyPlaceholder
        PlaceholderPage { title: qsTr("操作记录") }
    }
}
