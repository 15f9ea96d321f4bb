import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.AppModel
import Mirelune.Health
import Mirelune.Space
import Mirelune.Settings

// The settings page: the header with "恢复默认设置", a grid of five setting cards, the reminder
// settings, the permission rows and the ignore list, with the privacy page over it on request. Shown
// in the main window's settings section (`embedded`) and as the settings window's content; the two
// are separate pages over the same app-wide models, so a change made in one shows in the other at
// once. The host hands in the app-wide models and the page's own services.
Item {
    id: page
    property bool embedded: true
    property AppSettings settings
    property QtObject ignoreList
    property QtObject healthViewModel
    property QtObject notificationDelivery
    property OnboardingViewModel onboarding
    property QtObject spaceChangeHistory
    property SettingsPageServices services
    property bool showsPrivacy: false
    readonly property alias presenter: pagePresenter
    readonly property alias cardGrid: grid
    readonly property alias ignoreListSection: ignoreSection
    readonly property alias privacySheet: privacy
    readonly property alias spaceChangeSection: recordsSection
    // "重新查看首次使用" was pressed: the guide is about to be shown over the main window, so a host
    // outside it brings that window to the front first.
    signal guideHostWanted()

    objectName: "settingsView"
    implicitWidth: embedded ? 0 : 760
    implicitHeight: embedded ? 0 : 680

    SettingsPagePresenter {
        id: pagePresenter
        settings: page.settings
        healthViewModel: page.healthViewModel
        onboarding: page.onboarding
        services: page.services
        embedded: page.embedded
        shown: page.visible
    }

    // Scrolls until the ignore-list card's title stands at the top of the view (as near as the
    // page's end allows) and puts the keyboard on the card's first control that is safe to press,
    // else, with the list empty, on the page's control nearest to the card. The cards above it settle
    // their heights after the page is built, so the page keeps the card in place while its layout
    // still changes.
    function bringIgnoreListIntoView() {
        ignoreListAnchor.restart()
        page.placeIgnoreList()
        if (!FocusPlacement.focusFirstControlIn(ignoreSection, Qt.OtherFocusReason)) {
            const centre = ignoreSection.mapToItem(null, ignoreSection.width / 2, 0)
            FocusPlacement.focusNearestControlIn(page, centre.x, centre.y, Qt.OtherFocusReason)
        }
    }
    function placeIgnoreList() {
        const top = ignoreSection.mapToItem(column, 0, 0).y + column.y
        scroll.contentY = Math.max(0, Math.min(top, scroll.contentHeight - scroll.height))
    }
    Timer {
        id: ignoreListAnchor
        interval: 800
    }
    Connections {
        target: column
        enabled: ignoreListAnchor.running
        function onImplicitHeightChanged() { page.placeIgnoreList() }
    }
    Connections {
        target: scroll
        enabled: ignoreListAnchor.running
        function onHeightChanged() { page.placeIgnoreList() }
        function onMovementStarted() { ignoreListAnchor.stop() }
    }

    onShowsPrivacyChanged: {
        if (showsPrivacy)
            privacy.open()
    }

    AuroraBackground {
        anchors.fill: parent
        visible: !page.embedded
    }

    Flickable {
        id: scroll
        objectName: "settingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 64
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }

        ColumnLayout {
            id: column
            x: 32
            y: 32
            width: Math.max(0, Math.min(scroll.width - 64, pagePresenter.maximumContentWidth))
            spacing: 24

            SettingsPageHeader {
                Layout.fillWidth: true
                onRestoreDefaults: pagePresenter.restoreDefaults()
            }

            // The cards keep their own heights, leading-aligned in each row.
            Grid {
                id: grid
                objectName: "settingsCardGrid"
                readonly property real cardWidth: (width - (columns - 1) * columnSpacing) / columns
                Layout.fillWidth: true
                columns: pagePresenter.columnCount(width)
                columnSpacing: 24
                rowSpacing: 24

                SettingsGroup {
                    objectName: "settingsCard_monitoring"
                    width: grid.cardWidth
                    title: qsTr("状态监测")
                    subtitle: qsTr("调整主界面和系统托盘的数据刷新行为。")
                    SettingsMonitoringCard { Layout.fillWidth: true; settings: page.settings }
                }
                SettingsGroup {
                    objectName: "settingsCard_performance"
                    width: grid.cardWidth
                    title: qsTr("扫描性能")
                    subtitle: qsTr("只影响读取速度，不会修改任何文件。")
                    SettingsPerformanceCard {
                        Layout.fillWidth: true
                        settings: page.settings
                        concurrencyOptions: pagePresenter.concurrencyOptions
                    }
                }
                SettingsGroup {
                    objectName: "settingsCard_locations"
                    width: grid.cardWidth
                    title: qsTr("扫描位置")
                    subtitle: qsTr("至少保留一个应用目录，更改将在下次扫描时生效。")
                    SettingsSwitchRow {
                        objectName: "includeSystemApplications"
                        Layout.fillWidth: true
                        title: qsTr("应用程序 /Applications")
                        isOn: page.settings ? page.settings.includeSystemApplications : false
                        refusal: pagePresenter.systemFolderRefusal
                        onFlipped: on => pagePresenter.setIncludeSystemApplications(on)
                    }
                    SettingsDivider {}
                    SettingsSwitchRow {
                        objectName: "includeUserApplications"
                        Layout.fillWidth: true
                        title: qsTr("用户应用程序 ~/Applications")
                        isOn: page.settings ? page.settings.includeUserApplications : false
                        refusal: pagePresenter.userFolderRefusal
                        onFlipped: on => pagePresenter.setIncludeUserApplications(on)
                    }
                }
                SettingsGroup {
                    objectName: "settingsCard_privacy"
                    width: grid.cardWidth
                    title: qsTr("隐私与安全")
                    subtitle: qsTr("Mire Lune 不会尝试绕过系统权限。")
                    SettingsPrivacyCard {
                        Layout.fillWidth: true
                        failureText: pagePresenter.privacyFailureText
                        onOpenPrivacySettings: pagePresenter.openPrivacySettings()
                    }
                }
                SettingsGroup {
                    objectName: "settingsCard_spaceChanges"
                    width: grid.cardWidth
                    title: qsTr("空间变化记录")
                    subtitle: qsTr("记录保存在本机，可随时关闭或清除。")
                    SpaceChangeRecordsSection {
                        id: recordsSection
                        Layout.fillWidth: true
                        settings: page.settings
                        history: page.spaceChangeHistory
                    }
                }
            }

            // The reminder and permission blocks stand only over the models they show.
            CardSurface {
                Layout.fillWidth: true
                visible: reminderLoader.active
                Loader {
                    id: reminderLoader
                    width: parent.width
                    active: page.healthViewModel !== null && page.notificationDelivery !== null
                            && page.services !== null
                    sourceComponent: SystemHealthReminderSettingsSection {
                        objectName: "reminderSettingsSection"
                        viewModel: page.healthViewModel
                        delivery: page.notificationDelivery
                        services: page.services.reminderServices
                    }
                }
            }

            CardSurface {
                Layout.fillWidth: true
                visible: permissionLoader.active
                Loader {
                    id: permissionLoader
                    width: parent.width
                    active: page.services !== null && page.services.permissionViewModel !== null
                    sourceComponent: PermissionSettingsSection {
                        viewModel: page.services.permissionViewModel
                        failureTexts: pagePresenter.permissionFailureTexts
                        onOpenSettings: kind => pagePresenter.openPermissionSettings(kind)
                        onReopenOnboarding: {
                            page.guideHostWanted()
                            pagePresenter.reopenOnboarding()
                        }
                        onShowPrivacy: page.showsPrivacy = true
                    }
                }
            }

            IgnoreListSettingsSection {
                id: ignoreSection
                Layout.fillWidth: true
                ignoreList: page.ignoreList
            }
        }
    }

    PrivacySheet {
        id: privacy
        onClosed: page.showsPrivacy = false
    }
}
