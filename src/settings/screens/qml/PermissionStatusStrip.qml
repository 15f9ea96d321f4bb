import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Settings

// The compact card of scan coverage and permission status: the coverage sentence the host keeps, the
// re-check button, and one row per permission. It re-checks each time it is shown (made, or shown
// again with its page or section), whenever the application becomes active again (`activation`'s
// becameActive()) and on the button; it never requests a
// permission nor opens the system settings, which a denied row's button asks of the host through
// openSettings(kind).
Rectangle {
    id: strip
    required property PermissionStatusViewModel viewModel
    // The application's activation (becameActive()); none observes nothing.
    property QtObject activation: null
    readonly property string recheckValue: PermissionScreen.recheckValue(viewModel.fullDiskAccessStatus,
                                                                         viewModel.notificationStatus)
    // The host's sentence for each row, by stored word, when the desktop opened nothing for it.
    property var failureTexts: ({})
    signal openSettings(string kind)

    function statusOf(kind) {
        return kind === "notifications" ? viewModel.notificationStatus : viewModel.fullDiskAccessStatus
    }

    objectName: "permissionStatusStrip"
    implicitHeight: column.implicitHeight + 32
    implicitWidth: column.implicitWidth + 32
    radius: 11
    color: AppTheme.reduceTransparency ? AppTheme.obsidian : AppTheme.ultraThinMaterial
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("扫描覆盖与权限")

    // Whether the strip was on screen when last looked at, so that each showing re-checks once.
    property bool wasShown: false
    function recheckIfNewlyShown() {
        if (visible && !wasShown)
            viewModel.startRefresh()
        wasShown = visible
    }
    Component.onCompleted: recheckIfNewlyShown()
    onVisibleChanged: recheckIfNewlyShown()
    Connections {
        target: strip.activation
        ignoreUnknownSignals: true
        function onBecameActive() { strip.viewModel.startRefresh() }
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: strip.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.alignment: Qt.AlignBaseline
                text: qsTr("扫描覆盖与权限")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Item { Layout.minimumWidth: 8; implicitWidth: 8 }
            Text {
                objectName: "coverageSummary"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                text: strip.viewModel.coverageSummary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppTheme.secondaryText
                font.pixelSize: 11
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("扫描覆盖情况")
                Accessible.description: text
            }
            SettingsButton {
                objectName: "recheckButton"
                Layout.alignment: Qt.AlignBaseline
                look: "borderless"
                symbol: "arrow.clockwise"
                text: PermissionScreen.recheckTitle
                accessibleName: PermissionScreen.recheckLabel
                accessibleValue: strip.recheckValue
                accessibleHint: PermissionScreen.recheckHint
                help: PermissionScreen.recheckHelp
                onClicked: strip.viewModel.startRefresh()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            Repeater {
                model: PermissionScreen.kinds
                delegate: PermissionStatusRow {
                    required property string modelData
                    Layout.alignment: Qt.AlignVCenter
                    kind: modelData
                    status: strip.statusOf(modelData)
                    onRequestPressed: kind => strip.openSettings(kind)
                }
            }
            Item { Layout.fillWidth: true }
        }

        // What the host says when the desktop opened nothing for a row's button.
        Repeater {
            model: PermissionScreen.kinds
            delegate: ActionFailureNote {
                required property string modelData
                objectName: "permissionFailure_" + modelData
                Layout.fillWidth: true
                text: strip.failureTexts[modelData] ?? ""
            }
        }
    }
}
