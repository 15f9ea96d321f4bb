import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.App
import Mirelune.Space
import Mirelune.Settings

// The cleanup section: a fixed header with the section title and the two-button page switch (Ctrl+1,
// Ctrl+2), and below it the cleanable-items page and the space-analysis page, both kept alive while
// the section is shown so that switching never interrupts a scan. Only the visible page takes input
// and is visible to assistive technology; the switch is immediate.
Item {
    id: root
    required property AppNavigationState navigation
    // The cleanable-items page, built by the root view.
    property Component cleanableContent: null
    readonly property string currentPage: navigation ? navigation.spaceCleanupPage : "cleanableItems"
    readonly property Item cleanablePage: cleanableLoader.item
    // Keeps the main window's permission model current while the section is shown: the coverage of
    // the scan summary, the re-checks, and the system settings opened for a permission.
    readonly property QtObject permissionHost: AppEnvironment.createSpaceCleanupPermissionHost(root)

    Accessible.role: Accessible.Grouping
    Component.onCompleted: if (permissionHost) permissionHost.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: header
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 32

            Rectangle {
                anchors.fill: parent
                color: AppTheme.reduceTransparency ? AppTheme.obsidian : AppTheme.ultraThinMaterial
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.1)
            }

            RowLayout {
                id: headerRow
                x: 32
                y: 16
                width: parent.width - 64
                spacing: 24
                ColumnLayout {
                    spacing: 4
                    Text {
                        text: qsTr("空间清理")
                        textFormat: Text.PlainText
                        color: AppTheme.primaryText
                        font.pixelSize: 20
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        text: qsTr("查看可清理项目，或配置空间分析范围。")
                        textFormat: Text.PlainText
                        color: AppTheme.secondaryText
                        font.pixelSize: 11
                    }
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 24 }
                Rectangle {
                    objectName: "pageSwitch"
                    implicitWidth: 336
                    implicitHeight: switchRow.implicitHeight + 6
                    radius: 14
                    color: AppTheme.recessedSurface
                    // The two pages read as the tabs of one tab list, the shown one selected; each tab
                    // names the list it belongs to, so the list has no name of its own.
                    // The list is one Tab stop and the arrow keys switch the page.
                    Accessible.role: Accessible.PageTabList
                    OptionGroup.enabled: true
                    RowLayout {
                        id: switchRow
                        x: 3
                        y: 3
                        width: parent.width - 6
                        spacing: 4
                        Repeater {
                            model: SpaceCleanupPageSwitch.pages
                            delegate: T.TabButton {
                                id: switchButton
                                required property var modelData
                                readonly property bool current: root.currentPage === modelData.id
                                objectName: "pageSwitch_" + modelData.id
                                Layout.fillWidth: true
                                implicitHeight: 34
                                hoverEnabled: true
                                focusPolicy: Qt.TabFocus
                                checked: current
                                // `checked` follows the page shown alone; a press never unchecks
                                // the other tab.
                                autoExclusive: false
                                Accessible.name: modelData.accessibleLabel
                                Accessible.description: modelData.accessibleHint
                                Accessible.selected: current
                                onClicked: {
                                    root.navigation.spaceCleanupPage = modelData.id
                                    // A press checks the tab by itself; the page shown decides from here on.
                                    checked = Qt.binding(() => switchButton.current)
                                }

                                HelpTip { text: switchButton.modelData.toolTip }
                                FocusRing { radius: 13 }

                                Shortcut {
                                    sequence: switchButton.modelData.shortcut
                                    enabled: root.visible
                                    // The keyboard goes with the page it brought: onto this tab, Tab away from the page.
                                    onActivated: {
                                        root.navigation.spaceCleanupPage = switchButton.modelData.id
                                        switchButton.forceActiveFocus(Qt.ShortcutFocusReason)
                                    }
                                }

                                background: Rectangle {
                                    radius: 11
                                    color: switchButton.current ? Qt.alpha(AppTheme.accent, 0.16)
                                         : switchButton.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                                    border.width: 1
                                    border.color: switchButton.current ? Qt.alpha(AppTheme.accent, 0.58) : Qt.rgba(1, 1, 1, 0.08)
                                }
                                contentItem: RowLayout {
                                    spacing: 8
                                    Item { Layout.fillWidth: true }
                                    SymbolImage {
                                        name: switchButton.modelData.symbol
                                        size: 15
                                        color: switchButton.current ? AppTheme.accent : AppTheme.secondaryText
                                    }
                                    Text {
                                        text: switchButton.modelData.title
                                        textFormat: Text.PlainText
                                        color: AppTheme.primaryText
                                        font.pixelSize: 13
                                        font.weight: switchButton.current ? Font.DemiBold : Font.Normal
                                        Accessible.ignored: true
                                    }
                                    SymbolImage {
                                        visible: switchButton.current
                                        name: "checkmark"
                                        size: 12
                                        color: AppTheme.accent
                                        font.weight: Font.Bold
                                    }
                                    Item { Layout.fillWidth: true }
                                }
                            }
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Loader {
                id: cleanableLoader
                objectName: "cleanableItemsPage"
                readonly property bool shown: root.currentPage === "cleanableItems"
                anchors.fill: parent
                sourceComponent: root.cleanableContent
                opacity: shown ? 1 : 0
                enabled: shown
                visible: shown
            }

            // The space-analysis page: the scope column on the left and the results on the right,
            // each scrolling on its own. Both models are the application's, so the folders, a
            // running scan and its result outlive the page. The permission strip closes the left
            // column; the diagnosis and change cards join the top of the right one once they exist.
            RowLayout {
                id: spaceAnalysisPage
                objectName: "spaceAnalysisPage"
                readonly property bool shown: root.currentPage === "spaceAnalysis"
                anchors.fill: parent
                spacing: 0
                opacity: shown ? 1 : 0
                enabled: shown
                visible: shown

                Item {
                    objectName: "spaceAnalysisScopeColumn"
                    Layout.preferredWidth: 340
                    Layout.fillHeight: true
                    Rectangle {
                        anchors.fill: parent
                        color: AppTheme.reduceTransparency ? Qt.alpha(AppTheme.obsidian, 0.5)
                                                           : Qt.alpha(AppTheme.ultraThinMaterial, 0.35)
                    }
                    Flickable {
                        id: scopeScroll
                        objectName: "spaceAnalysisScopeScroll"
                        anchors.fill: parent
                        clip: true
                        contentWidth: width
                        contentHeight: Math.max(scopeColumn.implicitHeight, height)
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                        // The scope view at the top; the permission strip below a divider at the
                        // bottom of the column when the column is taller than both.
                        ColumnLayout {
                            id: scopeColumn
                            width: scopeScroll.width
                            height: scopeScroll.contentHeight
                            spacing: 0

                            SpaceAnalysisScopeView {
                                id: scopeView
                                objectName: "spaceAnalysisScopeView"
                                Layout.fillWidth: true
                                Layout.margins: 24
                                scopeModel: AppEnvironment.spaceAnalysisScope
                                resultsModel: AppEnvironment.spaceAnalysisResults
                                directoryChooser: AppEnvironment.spaceAnalysisDirectoryChooser
                            }
                            Item {
                                Layout.fillHeight: true
                                Layout.minimumHeight: 16
                                implicitHeight: 16
                            }
                            Rectangle {
                                visible: stripLoader.active
                                Layout.fillWidth: true
                                implicitHeight: 1
                                color: Qt.rgba(1, 1, 1, 0.1)
                            }
                            Loader {
                                id: stripLoader
                                Layout.fillWidth: true
                                Layout.margins: 16
                                active: AppEnvironment.permissionStatus !== null
                                sourceComponent: PermissionStatusStrip {
                                    viewModel: AppEnvironment.permissionStatus
                                    activation: AppEnvironment.applicationActivation
                                    failureTexts: root.permissionHost ? root.permissionHost.failureTexts : ({})
                                    onOpenSettings: kind => root.permissionHost.openPermissionSettings(kind)
                                }
                            }
                        }
                    }
                    Rectangle {
                        anchors.right: parent.right
                        width: 1
                        height: parent.height
                        color: Qt.rgba(1, 1, 1, 0.1)
                    }
                }
                Flickable {
                    id: resultsScroll
                    objectName: "spaceAnalysisResultsColumn"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    contentWidth: width
                    contentHeight: resultsColumn.implicitHeight + 64
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                    ColumnLayout {
                        id: resultsColumn
                        x: 32
                        y: 32
                        width: Math.min(resultsScroll.width - 64, 980)
                        spacing: 24

                        SpaceAnalysisDiagnosisView {
                            results: AppEnvironment.spaceAnalysisResults
                            trash: AppEnvironment.spaceAnalysisTrash
                            activation: AppEnvironment.applicationActivation
                        }
                        SpaceAnalysisChangeView {
                            results: AppEnvironment.spaceAnalysisResults
                            history: AppEnvironment.spaceChangeHistory
                            recordingEnabled: AppEnvironment.settings !== null
                                              && AppEnvironment.settings.spaceChangeRecordingEnabled
                        }
                        SpaceAnalysisResultsView {
                            objectName: "spaceAnalysisResultsView"
                            Layout.fillWidth: true
                            model: AppEnvironment.spaceAnalysisResults
                            trashPanel: Component {
                                SpaceAnalysisTrashView {
                                    embedded: true
                                    results: AppEnvironment.spaceAnalysisResults
                                    trash: AppEnvironment.spaceAnalysisTrash
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
