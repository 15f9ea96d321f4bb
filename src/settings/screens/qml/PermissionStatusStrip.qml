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

        // Title, sentence and button on one baseline, 8 points apart and 16 before the sentence;
        // where that would leave the sentence narrower than `narrowestSentence`, it wraps under the
        // title across the whole strip and the button stays on the title's line.
        Item {
            id: firstRow
            readonly property real narrowestSentence: 240
            readonly property bool stacked: width - title.implicitWidth - recheck.implicitWidth - 24 < narrowestSentence
            readonly property real sentenceX: stacked ? 0 : title.implicitWidth + 16
            // The shared baseline of the items on the title's line.
            readonly property real sharedBaseline: Math.max(title.baselineOffset, recheck.baselineOffset,
                                                      stacked ? 0 : summary.baselineOffset)
            readonly property real titleLineHeight: Math.max(sharedBaseline - title.baselineOffset + title.height,
                                                             sharedBaseline - recheck.baselineOffset + recheck.height)

            objectName: "coverageRow"
            Layout.fillWidth: true
            implicitWidth: title.implicitWidth + recheck.implicitWidth + 24
            implicitHeight: stacked ? titleLineHeight + 6 + summary.height
                                    : Math.max(titleLineHeight, sharedBaseline - summary.baselineOffset + summary.height)

            Text {
                id: title
                objectName: "coverageTitle"
                y: firstRow.sharedBaseline - baselineOffset
                text: qsTr("扫描覆盖与权限")
                textFormat: Text.PlainText
                color: AppTheme.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            Text {
                id: summary
                objectName: "coverageSummary"
                x: firstRow.sentenceX
                y: firstRow.stacked ? firstRow.titleLineHeight + 6 : firstRow.sharedBaseline - baselineOffset
                width: firstRow.stacked ? firstRow.width : firstRow.width - x - 8 - recheck.width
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
                id: recheck
                objectName: "recheckButton"
                x: firstRow.width - width
                y: firstRow.sharedBaseline - baselineOffset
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
